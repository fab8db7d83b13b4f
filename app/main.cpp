#include "app/MyApp.h"

namespace {
MyApp application;
}

int main(int argc, char** argv) {
    return application.Start(argc, argv);
}
