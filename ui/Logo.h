#pragma once
// The about box: product name and version, run modally.

#include "platform/MessageParent.h"
#include "platform/Window.h"

#include <memory>
#include <string>

class Logo : public ModalDialog, private RegisterTopWindow {
public:
    Logo(Window* parent, const std::string& title);
    ~Logo() override;

private:
    std::unique_ptr<FixedText> text;
    std::unique_ptr<OKButton> ok;
};
