#pragma once
// The window shown while the program starts: product name and version.

#include "platform/Window.h"

#include <memory>
#include <string>

class StartupLogo : public ModelessDialog {
public:
    StartupLogo(const std::string& productName, const std::string& version);
    ~StartupLogo() override;

private:
    std::unique_ptr<FixedText> name;
};
