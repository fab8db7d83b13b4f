// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the condition list of the USB instrument with arbitrary entries (missing
// ones, odd words, temperatures of any size), read into program codes, written back as the
// list that sets the instrument, and read again. The written list always has its six entries,
// and its observer reads back as the same. (The density standard is written as its display text,
// "DIN NB", while the instrument reports the key, "DINNB"; the instrument's side decides whether
// it takes that spelling, so it is not compared.)

#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "instrument/UsbConditions.h"
#include "orbinterface/OrbInterface.h"
#include "text/Text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The condition words come from the program's own text files, as they do when it runs.
    Text::LoadText(TARVOLIN_SOURCE_DIR "/lng/TRXSTR", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    OrbInterfaceString reported;
    for (int i = in.ConsumeIntegralInRange(0, 8); i > 0; --i)
        reported.AddString(in.ConsumeRandomLengthString(40).c_str());
    const MeasurementConditions read = ConditionsFromUsbList(reported);
    const std::string temperature = UsbTemperatureEntry(reported);

    OrbInterfaceString written;
    AppendUsbConditions(read.densityStandard, read.whiteBase, read.illuminant, read.observer,
                        temperature, written);
    if (written.GetCount() != 6)
        __builtin_trap();
    const MeasurementConditions again = ConditionsFromUsbList(written);
    if (again.observer != read.observer)
        __builtin_trap();
    return 0;
}
