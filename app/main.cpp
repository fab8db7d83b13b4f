#include "app/CommandLine.h"
#include "app/MyApp.h"

#include <cstdio>
#include <filesystem>

namespace {
MyApp application;
}

int main(int argc, char** argv) {
    switch (ScanInformationRequest(argc, argv)) {
    case InformationRequest::Help: {
        const std::string name =
            argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "tarvolin";
        std::fputs(UsageText(name).c_str(), stdout);
        return 0;
    }
    case InformationRequest::Version:
        std::printf("%s %s\n", MyApp::GetProductName().c_str(), MyApp::GetVersionText().c_str());
        return 0;
    case InformationRequest::None:
        break;
    }
    return application.Start(argc, argv);
}
