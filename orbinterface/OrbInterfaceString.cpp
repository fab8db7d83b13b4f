// SPDX-License-Identifier: GPL-3.0-or-later
#include "orbinterface/OrbInterface.h"

#include <cstring>

namespace {

// Null is stored as the empty text, so an entry is never null.
char* CopyText(const char* text) {
    // Tested before strlen, which must not be given a null pointer; a null text thus becomes a
    // one-byte copy.
    if (!text)
        text = "";
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

// A negative capacity is stored as 0. The array is sized by this->capacity, the clamped member,
// not the parameter of the same name, so capacity must stay declared before items.
OrbInterfaceString::OrbInterfaceString(const int& capacity)
    : count(0), capacity(capacity > 0 ? capacity : 0), items(new char*[this->capacity]) {}

OrbInterfaceString::OrbInterfaceString(const OrbInterfaceString& other)
    : count(0), capacity(0), items(nullptr) {
    CopyFrom(other);
}

OrbInterfaceString& OrbInterfaceString::operator=(const OrbInterfaceString& other) {
    if (this != &other) {
        Free();
        CopyFrom(other);
    }
    return *this;
}

OrbInterfaceString::~OrbInterfaceString() {
    Free();
}

// Overwrites items without releasing it, so the object must be empty: freshly constructed or just
// passed through Free.
void OrbInterfaceString::CopyFrom(const OrbInterfaceString& other) {
    capacity = other.capacity;
    items = new char*[capacity];
    for (count = 0; count < other.count; ++count)
        items[count] = CopyText(other.items[count]);
}

void OrbInterfaceString::Free() {
    for (int i = 0; i < count; ++i)
        delete[] items[i];
    delete[] items;
    items = nullptr;
    count = 0;
}

// Returns the number of entries after the call. A full list drops the text: with capacity 2, the
// second and third calls both return 2.
unsigned long OrbInterfaceString::AddString(const char* text) {
    if (count < capacity)
        items[count++] = CopyText(text);
    return static_cast<unsigned long>(count);
}

// Returns the stored size with its terminator, so "abc" gives 4 and null gives 1; 0 means no such
// entry.
int OrbInterfaceString::ReplaceString(unsigned long index, const char* text) {
    if (index >= static_cast<unsigned long>(count))
        return 0;
    // Copied before the old entry is deleted, because text may point into that very entry.
    char* copy = CopyText(text);
    delete[] items[index];
    items[index] = copy;
    return static_cast<int>(std::strlen(copy) + 1);
}

const char* OrbInterfaceString::operator[](unsigned long index) const {
    return index < static_cast<unsigned long>(count) ? items[index] : nullptr;
}
