// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Setup.h"

#include <initializer_list>

#include "catalogue/FunctionCatalogue.h"
#include "color/TrxSet.h"
#include "context/SeparatorSetting.h"
#include "platform/Application.h"
#include "platform/Config.h"
#include "platform/International.h"
#include "platform/MessageBox.h"
#include "platform/ProgramSettings.h"
#include "platform/SettingsKeys.h"
#include "text/Text.h"
#include "ui/OutputPreview.h"
#include "ui/PlaceWindow.h"
#include "ui/ShowControls.h"

namespace {

// Between the lists' lower edge and the dialog's: two lines, so a long measurement wraps.
constexpr int PreviewLeft = 15;
constexpr int PreviewRight = 625;
constexpr int PreviewTop = 424;
constexpr int PreviewHeight = 48;

// Clears the selection when the text is not in the list, so a choice from an earlier run cannot
// remain and be stored.
void SelectEntry(ListBox& list, const std::string& text) {
    const unsigned short pos = list.GetEntryPos(text);
    if (pos == LISTBOX_ENTRY_NOTFOUND)
        list.SetNoSelection();
    else
        list.SelectEntryPos(pos);
}

// The code is the position in the list. This holds only while the list is filled in the order of
// the separator codes, with the entry of code 0 first.
int SeparatorCode(const ListBox& list) {
    return list.GetSelectEntryPos();
}

// Falls back to default conventions when there is no application object.
International AppInternational() {
    const Application* app = Application::Get();
    return app ? app->GetAppInternational() : International();
}

} // namespace

// Sets up texts, layout and handlers only. The catalogue arrives with Run; until then functions is
// null, which the methods reached from the handlers check for.
Setup::Setup(Window* parent)
    : ModalDialogSETUP(parent), buttonBar(this, 1), previewLabel(this), preview(this, true) {
    const TextSegment texts("Setup");
    SetText(texts[8]);
    fixedText7.SetText(texts[0]);
    fixedText2.SetText(texts[1]);
    fixedText6.SetText(texts[2]);
    fixedText4.SetText(texts[3]);
    fixedText3.SetText(texts[4]);
    checkBox45.SetText(texts[9]);
    previewLabel.SetText(texts[12]);

    buttonBar.AddConfirmCancel(*this);

    // One row below the lists: the label as wide as its text, the line in the rest.
    const int labelWidth = previewLabel.GetTextWidth(texts[12]) + 8;
    ShowAt(previewLabel, PreviewLeft, PreviewTop + 4, labelWidth, previewLabel.GetTextHeight());
    // The line takes what the label leaves of the 610 pixels between the two edges: a label width
    // of 100 gives a preview 510 wide.
    preview.SetPosSizePixel(PreviewLeft + labelWidth, PreviewTop,
                            PreviewRight - PreviewLeft - labelWidth, PreviewHeight);
    preview.SetReadOnly();
    preview.Show();

    pushButton1.SetClickHdl([this] { AddFunctions(); });
    multiListBox2.SetDoubleClickHdl([this] { AddFunctions(); });
    pushButton2.SetClickHdl([this] { RemoveFunctions(); });
    multiListBox1.SetDoubleClickHdl([this] { RemoveFunctions(); });
    // A separator choice only redraws the preview here; Run reads the lists again when the
    // operator confirms.
    for (ListBox* list : {&listBox1, &listBox3, &listBox4})
        list->SetSelectHdl([this] { UpdatePreview(); });
    checkBox45.SetClickHdl([this] { UpdatePreview(); });

    PlaceWindow(parent, this, PlaceFlags::Cascade);
}

Setup::~Setup() = default;

// The catalogue is kept by pointer, also after the return, so it must outlive any further use of
// the dialog. A later call starts again from the settings passed in.
bool Setup::Run(FunctionCatalogue& functionList,
                const std::vector<std::unique_ptr<SeparatorSetting>>& separatorChoices,
                SeparatorSetting& itemSeparator, SeparatorSetting& functionSeparator,
                SeparatorSetting& blockSeparator) {
    functions = &functionList;
    // Done before the lists are filled, so that they never show a stored choice that breaks the
    // rule. It is silent because the operator has not done anything yet.
    EnforcePrintoutExclusivity(false);
    FillFunctionLists();

    // Cleared first, or a second Run would append the choices again and shift positions away from
    // codes.
    for (ListBox* list : {&listBox4, &listBox3, &listBox1}) {
        list->Clear();
        for (const auto& choice : separatorChoices)
            list->InsertEntry(choice->GetName());
    }
    // Possible only after the filling above, since the entry is looked up by its text.
    SelectEntry(listBox4, itemSeparator.GetCodeText());
    SelectEntry(listBox3, functionSeparator.GetCodeText());
    SelectEntry(listBox1, blockSeparator.GetCodeText());

    const long label =
        TextToLong(ReadProgramSettingDefault(SettingsKeys::Settings, SettingsKeys::Label, "0"));
    // Only the low byte counts: a stored 1 checks the box, a stored 256 does not.
    checkBox45.Check((label & 0xFF) != 0);
    // FillFunctionLists has drawn the line already, but before the separators and the label box
    // had their values.
    UpdatePreview();

    const bool confirmed = Execute() == RET_OK;
    if (confirmed) {
        // Spans all the writes below and ends with this block, before Run returns.
        ConfigBurst settingsBurst;
        itemSeparator.SetCode(SeparatorCode(listBox4));
        functionSeparator.SetCode(SeparatorCode(listBox3));
        blockSeparator.SetCode(SeparatorCode(listBox1));
        WriteProgramSetting(SettingsKeys::Settings, SettingsKeys::Label,
                            checkBox45.IsChecked() ? "1" : "0");
    }
    return confirmed;
}

// Rebuilds both lists from the catalogue, which holds the truth about selection and order. Marks
// in the lists are lost, so callers must read them first.
void Setup::FillFunctionLists() {
    multiListBox1.Clear();
    multiListBox2.Clear();
    if (functions) {
        const auto& entries = functions->Entries();
        for (const auto& entry : entries) {
            if (!entry->selected) {
                multiListBox2.InsertEntry(entry->name);
                // Unselected functions thus share position 0 with the first selected one; only the
                // selected flag tells them apart.
                entry->position = 0;
            }
        }
        // A selected function whose place lies beyond the list's length shows in neither list.
        for (int n = 0; n < static_cast<int>(entries.size()); ++n)
            if (const FunctionEntry* entry = functions->FindAtPosition(n))
                multiListBox1.InsertEntry(entry->name);
    }
    UpdatePreview();
}

// Changes the catalogue first and redraws last, so the marked positions stay valid throughout the
// loop.
void Setup::AddFunctions() {
    if (!functions)
        return;
    const int selectedCount = multiListBox1.GetEntryCount();
    for (unsigned short i = 0; i < multiListBox2.GetSelectEntryCount(); ++i) {
        const std::string name = multiListBox2.GetEntry(multiListBox2.GetSelectEntryPos(i));
        if (FunctionEntry* entry = functions->FindByName(name)) {
            entry->selected = 1;
            // Continues after the existing places: with three functions selected, two newly marked
            // ones get 3 and 4.
            entry->position = selectedCount + i;
        }
    }
    // Has to run before the refill, as it may deselect functions that were just added.
    EnforcePrintoutExclusivity(true);
    FillFunctionLists();
}

// Clears the marked functions, then renumbers the rest while the list still shows the old order.
void Setup::RemoveFunctions() {
    if (!functions)
        return;
    for (unsigned short i = 0; i < multiListBox1.GetSelectEntryCount(); ++i) {
        const std::string name = multiListBox1.GetEntry(multiListBox1.GetSelectEntryPos(i));
        if (FunctionEntry* entry = functions->FindByName(name)) {
            entry->selected = 0;
            entry->position = 0;
        }
    }
    // Closes the gaps: when B is removed from A, B, C, the remaining A and C get 0 and 1.
    // FindAtPosition is asked place by place, so the order must stay dense to remain predictable.
    int next = 0;
    for (unsigned short i = 0; i < multiListBox1.GetEntryCount(); ++i) {
        FunctionEntry* entry = functions->FindByName(multiListBox1.GetEntry(i));
        if (entry && entry->selected)
            entry->position = next++;
    }
    FillFunctionLists();
}

// Counts the selected functions by kind and remembers the last printout in catalogue order, not
// the one added last.
void Setup::EnforcePrintoutExclusivity(bool showMessages) {
    if (!functions)
        return;
    int printouts = 0;
    int others = 0;
    FunctionEntry* kept = nullptr;
    for (const auto& entry : functions->Entries()) {
        if (!entry->selected)
            continue;
        if (entry->kind == FunctionKind::Printout) {
            ++printouts;
            kept = entry.get();
        } else {
            ++others;
        }
    }
    // Nothing to do without a printout, or with a single one that stands alone. Past this line
    // kept is not null, because at least one printout was counted.
    if (printouts == 0 || (printouts == 1 && others == 0))
        return;
    if (showMessages) {
        const TextSegment texts("Setup");
        // Names the function that stays, so the operator sees what the dialog did.
        InfoBox(this, texts[printouts == 1 ? 11 : 10] + " " + kept->name).Execute();
    }
    // Deselects everything, then restores the one kept. Its position is left as it was, say 3;
    // FillFunctionLists still finds it because it tries every place up to the catalogue's length.
    for (const auto& entry : functions->Entries())
        entry->selected = 0;
    kept->selected = 1;
}

// Takes the functions from the displayed list, so the line follows exactly what the operator sees.
// Everything else is read anew on each call, which keeps no state between redraws.
void Setup::UpdatePreview() {
    std::vector<const FunctionEntry*> inOrder;
    if (functions)
        for (unsigned short i = 0; i < multiListBox1.GetEntryCount(); ++i)
            if (const FunctionEntry* entry = functions->FindByName(multiListBox1.GetEntry(i)))
                inOrder.push_back(entry);

    const International international = AppInternational();
    PreviewSamples samples;
    samples.decimalSeparator = international.GetNumDecimalSep();
    samples.date = international.GetDate();
    samples.time = international.GetTime();
    MeasurementConditions conditions;
    TrxSet(GetProgramSettingsConfig(), 0).GetConditions(conditions);
    samples.conditions = GetConditionOutputTexts(conditions);
    const TextSegment texts("Setup");
    samples.printout = texts[13];
    samples.colourName = texts[14];
    const TextSegment mainTexts("MyWorkWindow");
    // The names are consecutive texts from 10 on, one for each element of the array.
    for (std::size_t i = 0; i < samples.densitometerNames.size(); ++i)
        samples.densitometerNames[i] = mainTexts[10 + i];

    // Which list holds which separator must agree with the filling and storing in Run: item,
    // function, block are listBox4, listBox3, listBox1.
    const PreviewSeparators separators{SeparatorCode(listBox4), SeparatorCode(listBox3),
                                       SeparatorCode(listBox1)};
    preview.SetUtf8Text(OutputPreview(inOrder, checkBox45.IsChecked(), separators, samples));
}
