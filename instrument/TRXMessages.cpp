// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument side's error message and the protocol failure report.

#include <string>

#include "instrument/TRXProtokoll.h"
#include "instrument/TextGroups.h"
#include "platform/Prompter.h"
#include "platform/StopFlag.h"
#include "text/Text.h"

bool TRXProtokoll::ShowErrorMessage() {
    const std::string margin(7, ' ');
    std::string title, message;
    if (errorCode < 127) {
        // 19 is the status of a measurement that needs no attention.
        if (errorCode == 0 || errorCode == 19)
            return false;
        title = TextSegment(TextGroup::ProtocolMessages)[0];
        message = margin + TextSegment(TextGroup::InstrumentErrors)[errorCode] + margin;
    } else {
        errorCode -= 128;
        TextSegment tableTexts(TextGroup::TableMessages);
        if (errorCode == -1) {
            title = tableTexts[0];
            message = margin + tableTexts[1] + margin;
        } else if (errorCode == 0 || errorCode == 19) {
            return false;
        } else {
            title = tableTexts[0];
            message = margin + TextSegment(TextGroup::TableErrors)[errorCode] + margin;
        }
    }
    AskUser(BoxKind::Message, WB_OK, title, message);
    errorCode = 0;
    return false;
}

bool TRXProtokoll::FailureReport() {
    // A stopped exchange did not fail: the operator asked for it.
    if (!debugReport || InstrumentStop().Requested())
        return false;
    std::string text = "Debug message from TRXProtokoll\n\nSendBuffer: " + CommandBufferText() +
                       "\nReceiveBuffer: " + ReplyBufferText() +
                       "\nPosBuffer: " + std::to_string(ReadPosition());
    AskUser(BoxKind::Info, WB_OK, "", text, PromptOwner::MessageParent, true);
    return false;
}
