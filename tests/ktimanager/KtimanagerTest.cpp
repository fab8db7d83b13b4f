// SPDX-License-Identifier: GPL-3.0-or-later
#include "ktimanager/Containers.h"
#include "ktimanager/File.h"
#include "ktimanager/InstrumentInterfaces.h"
#include "ktimanager/NamingService.h"
#include "ktimanager/SmartPointer.h"
#include "ktimanager/String.h"

#include <gtest/gtest.h>

using namespace kti;

namespace {

// Runs the action and returns the text of the kti Exception it throws, so that a test can compare
// messages with EXPECT_EQ. An action that throws nothing yields "no error", which makes a missing
// exception fail the comparison visibly.
template <class Action> std::string ErrorText(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

} // namespace

TEST(KtiString, TokensAndMid) {
    struct Case {
        const char* text;
        int count;
        int index;
        const char* token;
    };
    // The count is the number of separators plus one, except that an empty text has no tokens.
    // "a::c" has two colons, so three tokens with an empty middle one. An index past the last
    // token, as 1 in "Dxx", gives an empty string and no error.
    const Case cases[] = {
        {"Dxx, Temperature:5000", 2, 1, "5000"},
        {"Dxx, Temperature:5000", 2, 0, "Dxx, Temperature"},
        {"a:b:c", 3, 1, "b"},
        {"a::c", 3, 1, ""},
        {"Dxx", 1, 1, ""},
        {"", 0, 0, ""},
        {"tail:", 2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(String(c.text).GetTokenCount(':'), c.count);
        EXPECT_EQ(String(c.text).GetToken(c.index, ':'), String(c.token));
    }
    EXPECT_EQ(String("Dxx, Temperature").Mid(0, 3), String("Dxx"));
    // Mid clips to what is there: three characters asked of "Dx" give two, and a start beyond the
    // end gives an empty string.
    EXPECT_EQ(String("Dx").Mid(0, 3), String("Dx"));
    EXPECT_EQ(String("abc").Mid(5), String());
    EXPECT_STREQ((String("Dxx, Temperature:") + "6500").GetCharPointer(), "Dxx, Temperature:6500");
    // A null pointer becomes an empty string whose character pointer can still be read.
    EXPECT_STREQ(String(static_cast<const char*>(nullptr)).GetCharPointer(), "");
}

TEST(KtiContainers, ErrorsCarryTheLibraryTexts) {
    Vector<float> values{1.0f, 2.0f};
    EXPECT_EQ(values.At(1), 2.0f);
    EXPECT_EQ(ErrorText([&] { values.At(2); }), "vector index >= vector size");

    List<String> list{"MeasurementKey"};
    ListIterator<String> it = list.Begin();
    EXPECT_EQ(it.Current(), String("MeasurementKey"));
    // The list has one element, so a single step leaves it. From then on both reading and stepping
    // throw.
    ++it;
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(ErrorText([&] { it.Current(); }),
              "ListIterator::Current(): Can't return value because iterator is invalid");
    EXPECT_EQ(ErrorText([&] { ++it; }),
              "ListIterator::operator++(): Can't increment iterator because it's invalid");

    // A default pointer is null, and its arrow operator throws before Exists can run.
    SmartPointer<File> none;
    EXPECT_EQ(ErrorText([&] { none->Exists(); }), "Failed to access to nullpointer.");
}

TEST(KtiSmartPointer, CountsReferencesAndConvertsOnlyToItsOwnTypes) {
    SmartPointer<Component> component(std::make_shared<Component>());
    {
        // The copy shares the component, and leaving the block gives its reference back.
        SmartPointer<Component> second = component;
        EXPECT_EQ(component.ReferenceCount(), 2);
    }
    EXPECT_EQ(component.ReferenceCount(), 1);
    // A cast to a type the object does not have yields a null pointer instead of throwing.
    EXPECT_TRUE(InterfaceCast<KTIInstrument>(component).IsNull());
    EXPECT_FALSE(InterfaceCast<Component>(component).IsNull());
}

TEST(KtiNamingService, ResolvesRegisteredComponentsOnly) {
    NamingService& naming = NamingService::Instance();
    EXPECT_EQ(&naming, &NamingService::Instance());

    // The pointer starts out set, so the null check shows that a failed Resolve clears it.
    SmartPointer<Component> component(std::make_shared<Component>());
    naming.Resolve("NoSuchComponent", component);
    EXPECT_TRUE(component.IsNull());

    // Loading has to come before resolving, as it makes "Petrel" known. Resolve hands out the base
    // type, hence the cast.
    naming.LoadAdditionalPluginLibrary(File::NewInstance(ORB_PLUGIN));
    naming.Resolve("Petrel", component);
    SmartPointer<KTIInstrument> instrument = InterfaceCast<KTIInstrument>(component);
    ASSERT_FALSE(instrument.IsNull());
    EXPECT_GT(instrument->GetList()->GetSize(), 0u);
    EXPECT_TRUE(instrument->GetInterface("NoSuchInterface_V1").IsNull());

    // Each resolve makes a fresh instrument.
    SmartPointer<Component> other;
    naming.Resolve("Petrel", other);
    // The first instrument is still held here, so its address cannot have been reused and unequal
    // pointers mean two objects.
    EXPECT_NE(other.Get(), component.Get());
}

TEST(KtiNamingService, RefusesWhatIsNoPlugin) {
    NamingService& naming = NamingService::Instance();
    EXPECT_FALSE(File::NewInstance("/nonexistent/Orb.DLL")->Exists());
    EXPECT_TRUE(File::NewInstance(ORB_PLUGIN)->Exists());
    EXPECT_NE(ErrorText([&] {
                  naming.LoadAdditionalPluginLibrary(File::NewInstance("/nonexistent/Orb.DLL"));
              }).find("Cannot load plug-in library"),
              std::string::npos);
    // This message is compared whole and ends with the path, while the one above is matched by a
    // part of its text.
    EXPECT_EQ(
        ErrorText([&] { naming.LoadAdditionalPluginLibrary(File::NewInstance(NOT_A_PLUGIN)); }),
        std::string("Not a plug-in library: ") + NOT_A_PLUGIN);
    EXPECT_EQ(ErrorText([&] { naming.LoadAdditionalPluginLibrary(SmartPointer<File>()); }),
              "Failed to access to nullpointer.");
}
