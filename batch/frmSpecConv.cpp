/*
 * In the encoding-pair window, the input and output combos pick a cell of kSpecCells, which gives
 * the file conversion type nIOD. The phrase combo picks which of the cell's two vocabulary modes
 * becomes nIOP, and a change of either encoding refills it. ReadConvFlags derives the run flags
 * from nIOP and the input row. RunConversion hands nIOD and nIOP to ExecuteSpecConv.
 */
#include "batch/frmSpecConv.h"

#include "batch/FileListChangeType.h"
#include "batch/ComboWidth.h"
#include "core/ConvTypeChoice.h"
#include "batch/BatchRuns.h"
#include "batch/FileList.h"
#include "core/RowsOutcome.h"
#include "batch/WindowLoadedFlags.h"
#include "core/FileTypes.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const FileListWindowSetup kSetup = {"frmSpecConv", "lstDoc", "tbDoc", "IDM_WINDOW_SPECCONVERT", 8016,
                                  false, false, true, true, false, 5010, 5011, 8000,
                                  "All Files (*.*)|*.*|Text Files (*.txt)|*.txt"};

// One cell of the encoding-pair table: the file conversion type and the vocabulary mode for
// the first and the second vocabulary item.
struct SpecCell {
    int16_t convType;
    int16_t firstMode;
    int16_t secondMode;
};
// Rows: input Big5, Traditional UTF-16, GB, Simplified UTF-16; columns: output GB,
// Simplified UTF-16, Big5, Traditional UTF-16.
constexpr SpecCell kSpecCells[4][4] = {
    {{0, 1, 0}, {8, 1, 0}, {1, 2, 3}, {10, 0, 1}},
    {{14, 1, 0}, {4, 1, 0}, {12, 0, 1}, {5, 2, 3}},
    {{2, 2, 3}, {11, 1, 0}, {3, 1, 0}, {9, 1, 0}},
    {{13, 1, 0}, {7, 2, 3}, {15, 1, 0}, {6, 1, 0}},
};

// A combo with its caption right above it.
QWidget* Captioned(const QString& caption, QComboBox* combo, QWidget* parent)
{
    // No margins or spacing, so the caption sits right on the combo.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(combo);
    return box;
}
} // namespace

FrmSpecConv& frmSpecConv()
{
    return LoadForm<FrmSpecConv>();
}

FrmSpecConv::FrmSpecConv()
    : FileListWindow(kSetup)
{
    lstDoc = m_grid;
    cbInput = new QComboBox(this);
    cbInput->setObjectName(QStringLiteral("cbInput"));
    cbOutput = new QComboBox(this);
    cbOutput->setObjectName(QStringLiteral("cbOutput"));
    cbPhraseConv = new QComboBox(this);
    cbPhraseConv->setObjectName(QStringLiteral("cbPhraseConv"));
    FitPhraseConv(cbPhraseConv);
    AddToToolbarRow(Captioned(QStringLiteral("输入文件"), cbInput, this));
    AddToToolbarRow(Captioned(QStringLiteral("输出文件"), cbOutput, this));
    AddToToolbarRow(cbPhraseConv);
    // Both combos refill the phrase combo through the same call, with the current index of each.
    connect(cbInput, &QComboBox::currentIndexChanged, this, [this] { cbInput_Click(); });
    connect(cbOutput, &QComboBox::currentIndexChanged, this, [this] { cbOutput_Click(); });
}

void FrmSpecConv::Form_Load()
{
    LoadCommon();
    FillSpecInput(cbInput);
    FillSpecOutput(cbOutput);
    cbInput->setCurrentIndex(0);
    cbOutput->setCurrentIndex(0);
    // Set after the input and output choices, whose index changes refill its items.
    cbPhraseConv->setCurrentIndex(0);
    // The loaded flag is set only once the combos are filled.
    gbSpecConvLoaded = true;
    ShowMenu();
}

void FrmSpecConv::cbInput_Click()
{
    RefillSpecPhraseConv(cbInput->currentIndex(), cbOutput->currentIndex(), cbPhraseConv);
}

void FrmSpecConv::cbOutput_Click()
{
    RefillSpecPhraseConv(cbInput->currentIndex(), cbOutput->currentIndex(), cbPhraseConv);
}

void FrmSpecConv::ReadConvFlags()
{
    const int in = cbInput->currentIndex();
    const int out = cbOutput->currentIndex();
    // An input index outside 0 to 3 (none chosen is -1) leaves every value as it was.
    if (in < 0 || in > 3)
        return;
    // An output outside 0 to 3 keeps the last nIOD and nIOP, and the flags are still set from
    // them.
    if (out >= 0 && out <= 3) {
        const SpecCell& cell = kSpecCells[in][out];
        nIOD = cell.convType;
        // Example: Big5 in and Big5 out is the cell {1, 2, 3}. Phrase index 0 gives nIOP 2, so
        // bPhrase is true and bL2R false; index 1 gives nIOP 3 and bL2R true.
        nIOP = cbPhraseConv->currentIndex() == 0 ? cell.firstMode : cell.secondMode;
    }
    flags.bCode = true;
    // Rows 0 and 1, Big5 and Traditional UTF-16, set bB52GB.
    flags.bB52GB = in < 2;
    flags.bPhrase = nIOP != 0;
    flags.bL2R = nIOP != 2;
}

void FrmSpecConv::AddChosenFiles(const QStringList& files)
{
    FileListPopulateDoc(lstDoc, files, gcolTextExt, gcolTextExt, flags, false);
}

void FrmSpecConv::AddDroppedFiles(const QStringList& dropped)
{
    FileListDropFiles(lstDoc, dropped, gcolTextExt, gcolTextExt, flags, false);
}

RunOutcome FrmSpecConv::RunConversion()
{
    ExecuteSpecConv(lstDoc, nIOD, nIOP);
    return RowsOutcome(lstDoc);
}

void FrmSpecConv::ChangeType()
{
    ChangeSpecRowType(lstDoc);
}
