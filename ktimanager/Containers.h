// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The component library's containers. Unlike the standard ones they check every access and throw
// the library's errors, so a caller never reads past an end.

#include "ktimanager/Exception.h"
#include "ktimanager/String.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <list>
#include <map>
#include <vector>

namespace kti {

template <class T> class Vector {
public:
    Vector() = default;
    Vector(std::initializer_list<T> items) : items(items) {}

    void Append(const T& item) { items.push_back(item); }
    std::size_t GetSize() const { return items.size(); }
    bool IsEmpty() const { return items.empty(); }

    const T& At(std::size_t index) const {
        if (index >= items.size())
            throw OutOfBoundException();
        return items[index];
    }
    T& At(std::size_t index) {
        if (index >= items.size())
            throw OutOfBoundException();
        return items[index];
    }
    const T& operator[](std::size_t index) const { return At(index); }
    T& operator[](std::size_t index) { return At(index); }

private:
    std::vector<T> items;
};

template <class T> class List;

// Walks a List from its first entry; it becomes invalid once it has passed the last.
template <class T> class ListIterator {
public:
    bool IsValid() const { return position != end; }

    const T& Current() const {
        if (!IsValid())
            throw InvalidIteratorException(
                "ListIterator::Current(): Can't return value because iterator is invalid");
        return *position;
    }
    ListIterator& operator++() {
        if (!IsValid())
            throw InvalidIteratorException(
                "ListIterator::operator++(): Can't increment iterator because it's invalid");
        ++position;
        return *this;
    }

private:
    friend class List<T>;
    using Position = typename std::list<T>::const_iterator;
    ListIterator(Position position, Position end) : position(position), end(end) {}
    Position position;
    Position end;
};

template <class T> class List {
public:
    List() = default;
    List(std::initializer_list<T> items) : items(items) {}

    void Append(const T& item) { items.push_back(item); }
    std::size_t GetSize() const { return items.size(); }
    bool IsEmpty() const { return items.empty(); }
    ListIterator<T> Begin() const { return ListIterator<T>(items.begin(), items.end()); }

private:
    std::list<T> items;
};

template <class Key, class Value> class Map {
public:
    void Insert(const Key& key, const Value& value) { items.insert_or_assign(key, value); }
    bool Contains(const Key& key) const { return items.count(key) != 0; }
    std::size_t GetSize() const { return items.size(); }

    const Value& Get(const Key& key) const {
        auto found = items.find(key);
        if (found == items.end())
            throw Exception("Map::Get(): no entry for this key");
        return found->second;
    }

private:
    std::map<Key, Value> items;
};

// A value of any of the kinds that travel in event maps, held as its text.
class Anything {
public:
    Anything() = default;
    Anything(const String& text) : text(text) {}
    Anything(const char* text) : text(text) {}
    Anything(long number) : text(std::to_string(number)) {}

    const String& ToString() const { return text; }

private:
    String text;
};

} // namespace kti
