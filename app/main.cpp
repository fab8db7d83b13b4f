// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/MyApp.h"
#include "platform/Licence.h"
#include "platform/StartChecks.h"

#include <cstdio>
#include <filesystem>

namespace {
// Constructed before main begins, so it exists even for a run that only prints help.
MyApp application;
}

int main(int argc, char** argv) {
    IgnoreBrokenPipes();
    // An empty argument list is possible, hence the fallback; otherwise "/usr/bin/x" gives "x".
    const std::string name =
        argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tarvolin";
    // Comes before the display check, so help, version and usage errors also work without a
    // display.
    const CommandLineCheck check = CheckCommandLine(argc, argv);
    switch (check.request) {
    case InformationRequest::Help:
        std::fputs(UsageText(name).c_str(), stdout);
        return 0;
    case InformationRequest::Version:
        std::printf("%s %s\n%s", MyApp::GetProductName().c_str(), MyApp::GetVersionText().c_str(),
                    LicenceNotice);
        return 0;
    case InformationRequest::Invalid:
        std::fprintf(stderr, "%s: %s\n%s", name.c_str(), check.problem.c_str(),
                     UsageText(name).c_str());
        // Exit code 2 marks a wrong command line, 1 a missing display.
        return 2;
    case InformationRequest::None:
        break;
    }
    // The toolkit aborts without a display; say what was tried instead.
    const std::string noDisplay = MissingDisplay(name);
    // An empty text means that nothing stands in the way of starting.
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), noDisplay.c_str());
        return 1;
    }
    return application.Start(argc, argv);
}
