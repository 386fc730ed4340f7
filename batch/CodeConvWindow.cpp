/*
 * A file-list window whose toolbar row holds two combo boxes: a code-conversion choice and a
 * phrase-conversion choice. Changing the first refills the second through RefillPhraseConv.
 * Form_Load fills the first, selects the first item of each and then sets the loaded flag the
 * constructor took by reference. ReadConvFlags turns the two selections into the window's
 * conversion flags.
 */
#include "batch/CodeConvWindow.h"

#include "batch/ComboWidth.h"
#include "core/ConvTypeChoice.h"

#include <QComboBox>

CodeConvWindow::CodeConvWindow(const FileListWindowSetup& setup, bool& loadedFlag)
    : FileListWindow(setup)
    , m_loadedFlag(loadedFlag)
{
    cbCodeConv = new QComboBox(this);
    cbCodeConv->setObjectName(QStringLiteral("cbCodeConv"));
    cbPhraseConv = new QComboBox(this);
    cbPhraseConv->setObjectName(QStringLiteral("cbPhraseConv"));
    FitPhraseConv(cbPhraseConv);
    AddToToolbarRow(cbCodeConv);
    AddToToolbarRow(cbPhraseConv);
    connect(cbCodeConv, &QComboBox::currentIndexChanged, this, [this] { cbCodeConv_Click(); });
}

void CodeConvWindow::Form_Load()
{
    LoadCommon();
    FillCodeConv(cbCodeConv);
    cbCodeConv->setCurrentIndex(0);
    cbPhraseConv->setCurrentIndex(0);
    m_loadedFlag = true;
}

void CodeConvWindow::cbCodeConv_Click()
{
    RefillPhraseConv(cbCodeConv->currentIndex(), cbPhraseConv);
}

void CodeConvWindow::ReadConvFlags()
{
    const bool firstPhraseItem = cbPhraseConv->currentIndex() == 0;
    const bool secondPhraseItem = cbPhraseConv->currentIndex() == 1;
    switch (cbCodeConv->currentIndex()) {
    case 0: // Simplified to Traditional
    case 1: // Traditional to Simplified
        flags.bCode = true;
        flags.bPhrase = firstPhraseItem;
        // Index 1 sets both bB52GB and bL2R to true; index 0 sets both to false, and bPhrase is
        // true only for the first phrase item.
        flags.bB52GB = flags.bL2R = cbCodeConv->currentIndex() == 1;
        break;
    case 2: // Simplified file, vocabulary only
    case 3: // Traditional file, vocabulary only
        flags.bCode = false;
        flags.bPhrase = true;
        flags.bB52GB = cbCodeConv->currentIndex() == 3;
        // Example: index 2 with phrase item 1 gives bCode false, bPhrase true, bB52GB false and
        // bL2R false. Any other index leaves every flag as it was.
        flags.bL2R = !secondPhraseItem;
        break;
    default:
        break;
    }
}
