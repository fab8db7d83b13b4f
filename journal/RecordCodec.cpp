// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/RecordCodec.h"

#include <charconv>
#include <cstddef>

namespace {

// Writes "1.5" as "3:1.5" and an empty text as "0:". The reader goes by the length, so colons,
// digits or zero bytes in the field need no escaping.
void PutField(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Reads one field at pos; false when the data is not a field there.
bool GetField(const std::string& data, std::size_t& pos, std::string& field) {
    std::size_t length = 0;
    const char* begin = data.data() + pos;
    const char* end = data.data() + data.size();
    auto [colon, error] = std::from_chars(begin, end, length);
    // The test for the end comes before the colon is read, since the digits may run up to the last
    // byte.
    if (error != std::errc() || colon == begin || colon == end || *colon != ':')
        return false;
    const std::size_t start = static_cast<std::size_t>(colon - data.data()) + 1;
    // Compares with the bytes that are left instead of adding length to start, a sum that could
    // wrap around for a huge stored length. Until this passes, pos and field are unchanged.
    if (length > data.size() - start)
        return false;
    field.assign(data, start, length);
    pos = start + length;
    return true;
}

// EncodeSteps indexes this with the kind, and DecodeSteps tests for the same letters. Stored
// journals contain them, so a letter must keep its meaning.
constexpr char StepKinds[] = {'T', 'I', 'F', 'B'}; // in the order of OutputStep::Kind

// The values 1.5 and 2 become "1.5 2"; no values give an empty text, which DecodeValues reads back
// as an empty list.
std::string EncodeValues(const std::vector<float>& values) {
    std::string out;
    for (float value : values) {
        char buffer[32];
        // Shortest text that reads back as the same float, whatever the locale.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (!out.empty())
            out += ' ';
        out.append(buffer, error == std::errc() ? end : buffer);
    }
    return out;
}

bool DecodeValues(const std::string& text, std::vector<float>& values) {
    values.clear();
    const char* pos = text.data();
    const char* end = pos + text.size();
    while (pos < end) {
        float value = 0;
        auto [next, error] = std::from_chars(pos, end, value);
        // from_chars skips no leading blanks, so two blanks in a row are refused here.
        if (error != std::errc())
            return false;
        values.push_back(value);
        pos = next;
        if (pos < end && *pos++ != ' ')
            return false;
    }
    return true;
}

} // namespace

// A text "1.5", an item step, a text "2" and a block step give "T3:1.5IT1:2B". Just text steps
// carry a field after their letter.
std::string EncodeSteps(const OutputSteps& steps) {
    std::string out;
    for (const OutputStep& step : steps) {
        out += StepKinds[step.kind];
        if (step.kind == OutputStep::Text)
            PutField(out, step.text);
    }
    return out;
}

// GetField moves pos past the whole text, so a letter inside it is not taken for a step. On false,
// the steps decoded before the bad byte remain in the output.
bool DecodeSteps(const std::string& data, OutputSteps& steps) {
    steps.clear();
    std::size_t pos = 0;
    while (pos < data.size()) {
        const char kind = data[pos++];
        if (kind == 'T') {
            std::string text;
            if (!GetField(data, pos, text))
                return false;
            steps.push_back(TextStep(std::move(text)));
        } else if (kind == 'I') {
            steps.push_back(ItemStep());
        } else if (kind == 'F') {
            steps.push_back(FunctionStep());
        } else if (kind == 'B') {
            steps.push_back(BlockStep());
        } else {
            return false;
        }
    }
    return true;
}

// Three fields per function with nothing between functions. The name "Lab", the value 1.5 and a
// text step "1.5" give "3:Lab3:1.56:T3:1.5", where the 6 counts the encoded step with its own
// prefix.
std::string EncodeFunctions(const std::vector<JournalFunction>& functions) {
    std::string out;
    for (const JournalFunction& function : functions) {
        PutField(out, function.name);
        PutField(out, EncodeValues(function.rawValues));
        PutField(out, EncodeSteps(function.steps));
    }
    return out;
}

bool DecodeFunctions(const std::string& data, std::vector<JournalFunction>& functions) {
    functions.clear();
    std::size_t pos = 0;
    while (pos < data.size()) {
        JournalFunction function;
        std::string values, steps;
        // The fields must be read in the order they were written, as each call moves pos to the
        // next. A function is added once all its parts decode; those before a faulty one stay in
        // the list.
        if (!GetField(data, pos, function.name) || !GetField(data, pos, values) ||
            !GetField(data, pos, steps) || !DecodeValues(values, function.rawValues) ||
            !DecodeSteps(steps, function.steps))
            return false;
        functions.push_back(std::move(function));
    }
    return true;
}
