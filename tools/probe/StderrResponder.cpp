// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/probe/StderrResponder.h"

#include <cstdio>

#include "platform/CodePage.h"

// Converts the text from the program's code page to UTF-8; a box without a title is printed
// without a leading colon.
short StderrResponder::AnswerBox(const BoxRecord& box) {
    const std::string text = box.title.empty() ? box.text : box.title + ": " + box.text;
    std::fprintf(stderr, "tarvolin-probe: message: %s\n", CodePageToUtf8(text).c_str());
    return box.kind == BoxKind::Query ? RET_CANCEL : RET_OK;
}
