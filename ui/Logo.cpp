#include "ui/Logo.h"

#include "ui/StartupLogo.h"

StartupLogo::StartupLogo(const std::string& productName, const std::string& version)
    : ModelessDialog(nullptr),
      name(std::make_unique<FixedText>(this, productName + " " + version)) {
    SetText(productName);
    SetSizePixel(320, 120);
    name->SetPosSizePixel(20, 40, 280, 30);
}

StartupLogo::~StartupLogo() = default;

Logo::Logo(Window* parent, const std::string& title)
    : ModalDialog(parent), RegisterTopWindow(this), text(std::make_unique<FixedText>(this, title)),
      ok(std::make_unique<OKButton>(this)) {
    SetText(title);
    SetSizePixel(320, 140);
    text->SetPosSizePixel(20, 20, 280, 40);
    ok->SetPosSizePixel(120, 90, 80, 28);
}

Logo::~Logo() = default;
