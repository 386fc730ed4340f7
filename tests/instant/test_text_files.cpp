// Opening, dropping and saving text files in the four encodings.
#include "InstantTestSupport.h"
#include "common/TestMain.h"

#include "platform/ModalScript.h"
#include "common/SmallFileSystem.h"
#include "platform/MsgBox.h"
#include "core/Log.h"
#include "platform/CodePage.h"
#include <QDir>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Text of the failed-save message up to the file name; the tests expect the chosen path to follow
// it directly, as kSaveFailed + path.
const QString kSaveFailed = QStringLiteral("无法保存文件（磁盘已满或不能写入），原有文件未被更改：");
// Tail of the replace question; the tests expect it right after the path, and its leading blank
// keeps it apart from the path.
const QString kReplaceQuestion = QStringLiteral(" 已存在，您确定吗？");

// Text of the Simplified data files as it should appear in a box; its one line break checks that
// the file's line end becomes "\n".
const QString kSimplified = QStringLiteral("软件和鼠标的使用说明\n这个软件可以把简体中文转换成繁体中文，也可以把繁体中文转换成简体中文。"
                                           "请先选择文件，然后按“转换”。");
// Traditional counterpart of kSimplified; openOffersWhatTheFileIs compares only the length of the
// converted box with these texts, so that check needs equal lengths.
const QString kTraditional = QStringLiteral("軟體和滑鼠的使用說明\n這個軟體可以把簡體中文轉換成繁體中文，也可以把繁體中文轉換成簡體中文。"
                                            "請先選擇檔案，然後按「轉換」。");

// Builds the path of a file in the "data" folder beside this source file. __FILE__ is resolved
// against the executable's folder, and QDir::filePath keeps an absolute __FILE__ as it is, so both
// forms work.
QString DataFile(const QString& name)
{
    // __FILE__ is relative to the folder the test was built in, that of the executable.
    const QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(__FILE__));
    return QFileInfo(source).dir().filePath(QStringLiteral("data/") + name);
}

// Accepts the file-type question as it is offered; the option offered is kept in *offered.
std::function<void(QDialog&)> AcceptOfferedType(int* offered)
{
    // The lambda keeps only the pointer, so the int must still exist when the dialog comes up; the
    // callers pass a local declared before the ModalScript.
    return [offered](QDialog& dialog) {
        auto& d = static_cast<dlgFileType&>(dialog);
        // The order here sets the numbers: 1 Traditional Big5, 2 Traditional Unicode, 3 Simplified
        // GB, 4 Simplified Unicode. The tests treat 1 and 2 as the Traditional box.
        const QRadioButton* options[] = {d.opTBig5, d.opTUnicode, d.opSGB, d.opSUnicode};
        *offered = 0;
        // With radio buttons at most one is checked, so *offered ends as that option's number, or
        // 0 when none is checked.
        for (int i = 0; i < 4; ++i)
            if (options[i]->isChecked())
                *offered = i + 1;
        // OK is clicked without changing the selection, so the open goes on with exactly the
        // offered type.
        d.cmdOK->click();
    };
}
} // namespace

// The slots drive the main window w() through MenuProc, SaveToFile and Drop. Each ModalScript
// answers the dialogs and messages in the order they were queued and records what was asked. Files
// go into the folder m_dir.
class TestTextFiles : public InstantTestBase {
    Q_OBJECT

private slots:
    // side sets which box is saved (strSide), and typeTraditional sets which box is typed into.
    // Every expected byte run ends in CR LF, although no text ends with a line break. So "\n"
    // becomes CR LF, and a final CR LF is added for new text.
    void saveWritesTheSideBox_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("typeTraditional");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // A single line gives its two characters' codes plus one CR LF.
        QTest::newRow("Simplified 你好") << QStringLiteral("GB") << false << QStringLiteral("你好")
                                         << Bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x0D, 0x0A});
        // Two lines give CR LF after each line, not only between them.
        QTest::newRow("Simplified two lines") << QStringLiteral("GB") << false << QStringLiteral("你好\n世界")
                                              << Bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x0D, 0x0A, 0xCA, 0xC0, 0xBD, 0xE7, 0x0D, 0x0A});
        QTest::newRow("Traditional 軟體") << QStringLiteral("B5") << true << QStringLiteral("軟體")
                                          << Bytes({0xB3, 0x6E, 0xC5, 0xE9, 0x0D, 0x0A});
        // Simplified text is typed but the B5 box is saved. The expected bytes are those of the
        // Traditional conversion that the B5 box holds.
        QTest::newRow("Traditional box of Simplified typing") << QStringLiteral("B5") << false << QStringLiteral("软件")
                                                              << Bytes({0xB3, 0x6E, 0xA5, 0xF3, 0x0D, 0x0A});
    }

    // out.txt is new, so the only modal expected is the save-file question. Its filter and flags
    // are fixed.
    void saveWritesTheSideBox()
    {
        QFETCH(QString, side);
        QFETCH(bool, typeTraditional);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        Type(typeTraditional ? w().edtB5 : w().edtGB, text);
        w().strSide = side;
        const QString path = m_dir->filePath(QStringLiteral("out.txt"));
        ModalScript script;
        script.answerFile(path);
        QVERIFY(w().SaveToFile());
        QCOMPARE(ReadFileBytes(path), bytes);
        // Exactly one modal is expected: no replace question because the file is new, and no
        // warning because every character has a code.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().kind, modal::Kind::SaveFile);
        // The filter is written as description|pattern pairs separated by "|".
        QCOMPARE(script.asked().first().filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
        QCOMPARE(script.asked().first().flags, cdlOFNHideReadOnly);
    }

    // Characters the saved box's code page has no code for are written as "?" and named: a
    // message with the file, how many and the first with their lines, and in the logs.
    void saveNamesCharactersTheCodePageLacks()
    {
        // The test expects Big5 to have no code for 喆 and 堃, one on each line, so both lines lose
        // a character.
        Type(w().edtB5, QStringLiteral("張喆\n王堃"));
        w().strSide = QStringLiteral("B5");
        const QString path = m_dir->filePath(QStringLiteral("names.txt"));
        ModalScript script;
        script.answerFile(path);
        // The queued OK dismisses the warning that follows the save.
        script.answer(vbOK);
        QVERIFY(w().SaveToFile());
        // Each character without a code becomes one "?" byte in its place, and the rest of each
        // line keeps its codes.
        QCOMPARE(ReadFileBytes(path), Bytes({0xB1, 0x69, '?', 0x0D, 0x0A, 0xA4, 0xFD, '?', 0x0D, 0x0A}));
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("文件 %1 已保存，但其中 2 个字符在Big5中没有编码，已写成“?”：喆（第1行）、堃（第2行）").arg(path)});
        // The warning uses the exclamation icon, not the critical one, because the save itself
        // succeeded.
        QCOMPARE(script.asked().last().icon, vbExclamation);
        QCOMPARE(script.unexpected(), 0);
        // The English record gives each character's code point and line. The test expects it in
        // both the error file and the log file.
        const QString record = path + QStringLiteral(": 2 characters have no code in the file's code page and were written as "
                                                     "\"?\": 喆 (U+5586, line 1), 堃 (U+5803, line 2)");
        // Both files are decoded from the system code page before the search.
        QVERIFY(FromSystemCodePage(ReadFileBytes(gsErrFile)).contains(record));
        QVERIFY(FromSystemCodePage(ReadFileBytes(gsLogFile)).contains(record));
    }

    // No text is typed here, so Save As on this box shows only the "nothing to save" message, with
    // an OK button and the window's title.
    void saveWithEmptyTraditionalBoxSaysSo()
    {
        ModalScript script;
        script.answer(vbOK);
        w().MenuProc(QStringLiteral("IDM_FILE_SAVEAS"));
        QCOMPARE(script.messages(), QStringList{QStringLiteral("没有内容可存。")});
        QCOMPARE(script.asked().first().title, QStringLiteral("立即转换"));
        QCOMPARE(script.asked().first().buttons, vbOKOnly);
        QCOMPARE(script.unexpected(), 0);

        // A fresh script is needed because the first one's OK has been used. SaveToFile on its own
        // also reports false, so its callers see no save.
        ModalScript again;
        again.answer(vbOK);
        QVERIFY(!w().SaveToFile());
    }

    // Nothing was saved: the caller (the shut-down question) must not go on as after a save.
    void cancelledSaveWritesNothingAndSaysSo()
    {
        // The file dialog is cancelled. SaveToFile must return false, and m_dir must stay empty,
        // with not even a partial file.
        Type(w().edtGB, QStringLiteral("你好"));
        ModalScript script;
        script.cancelFile();
        QVERIFY(!w().SaveToFile());
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    void failedSaveKeepsTheOldFile()
    {
        Type(w().edtGB, QStringLiteral("你好"));
        // The path is in a folder that does not exist, so opening it for writing fails. Since the
        // file is not there, no replace question comes first.
        const QString path = m_dir->filePath(QStringLiteral("missing/out.txt"));
        ModalScript script;
        script.answerFile(path);
        script.answer(vbOK);
        QVERIFY(!w().SaveToFile());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(script.messages(), QStringList{kSaveFailed + path});
        // A failed save is reported with the critical icon, and no file is created at the path.
        QCOMPARE(script.asked().last().icon, vbCritical);
    }

    void saveOnAFullDiskSaysSoAndKeepsTheOldFile()
    {
        // SKIP_UNLESS_MOUNTED skips the test when the small file system is not available.
        SmallFileSystem fs;
        SKIP_UNLESS_MOUNTED(fs);
        const QString path = fs.path(QStringLiteral("out.txt"));
        // The old content is written before fill(), so there is a file whose bytes must survive
        // the failed save.
        WriteFileBytes(path, QByteArray("old\r\n"));
        fs.fill();
        Type(w().edtGB, QStringLiteral("你好"));
        ModalScript script;
        // Queued in order: the path, Yes to the replace question, then OK to the failure message.
        script.answerFile(path).answer(vbYes).answer(vbOK);
        QVERIFY(!w().SaveToFile());
        QCOMPARE(script.messages(), (QStringList{path + kReplaceQuestion, kSaveFailed + path}));
        QCOMPARE(ReadFileBytes(path), QByteArray("old\r\n"));
        // Only out.txt is in the folder, so the failed save leaves no second file beside it.
        QCOMPARE(fs.names(), QStringList{QStringLiteral("out.txt")});
        // The text was not saved, so it still counts as changed.
        QVERIFY(w().bFileChanged);
    }

    // Save as onto a file that is there asks first; "否" leaves it as it was and saves nothing.
    void saveAsAsksBeforeReplacing_data()
    {
        // link makes the chosen path a symbolic link to mine.txt. The link row answers only No.
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("answer");
        QTest::newRow("是") << false << int(vbYes);
        QTest::newRow("否") << false << int(vbNo);
        QTest::newRow("a link to a file, 否") << true << int(vbNo);
    }
    // The replace question must be Yes/No with No as the default. Yes writes the GB bytes and CR
    // LF into mine.txt. No leaves mine.txt and the changed flag as they were.
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(bool, link);
        QFETCH(int, answer);
        const QString mine = m_dir->filePath(QStringLiteral("mine.txt"));
        const QString path = link ? m_dir->filePath(QStringLiteral("link.txt")) : mine;
        WriteFileBytes(mine, QByteArray("my notes\n"));
        if (link)
            QVERIFY(QFile::link(mine, path));
        Type(w().edtGB, QStringLiteral("你好"));
        ModalScript script;
        script.answerFile(path).answer(answer);
        w().MenuProc(QStringLiteral("IDM_FILE_SAVEAS"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.messages(), QStringList{path + kReplaceQuestion});
        QCOMPARE(script.asked().last().buttons, vbYesNo);
        // Default button 2 is 否, so pressing Enter never replaces a file.
        QCOMPARE(script.asked().last().defaultButton, 2);
        QCOMPARE(script.asked().last().icon, vbQuestion);
        QCOMPARE(script.asked().last().title, QStringLiteral("立即转换"));
        QCOMPARE(ReadFileBytes(mine), answer == vbYes ? Bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x0D, 0x0A}) : QByteArray("my notes\n"));
        QCOMPARE(w().bFileChanged, answer != vbYes);
        // A save through the link writes into mine.txt and does not replace the link with a plain
        // file.
        QCOMPARE(QFileInfo(path).isSymLink(), link);
    }

    // "No" to the question, then no file: the text is still unsaved, and exit asks about it.
    void cancelledOpenKeepsTheTextChanged_data()
    {
        // The two ways an open can end without a file: cancel the file dialog, or choose a file
        // and then cancel the file-type dialog.
        QTest::addColumn<bool>("fileChosen");
        QTest::newRow("file dialog cancelled") << false;
        QTest::newRow("file type cancelled") << true;
    }
    void cancelledOpenKeepsTheTextChanged()
    {
        QFETCH(bool, fileChosen);
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        WriteFileBytes(in, QByteArray("new\r\n"));
        Type(w().edtGB, QStringLiteral("old"));
        ModalScript script;
        // No to the save-first question lets the open go on to the file dialog without saving.
        script.answer(vbNo);
        if (fileChosen)
            script.answerFile(in).answerDialog([](QDialog& d) { static_cast<dlgFileType&>(d).cmdCancel->click(); });
        else
            script.cancelFile();
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("old"));
        // The old text is still there and unsaved, so the flag must stay set.
        QVERIFY(w().bFileChanged);

        // At exit the question now names the program. Cancel to it must set cancel to 1, which
        // keeps the window open.
        ModalScript exit;
        exit.answer(vbCancel);
        int cancel = 0;
        frmMain().Form_Unload(cancel);
        QCOMPARE(exit.messages(), QStringList{QStringLiteral("立即转换内容已被更改，您要保存吗？")});
        QCOMPARE(exit.asked().first().buttons, vbYesNoCancel);
        QCOMPARE(cancel, 1);
    }

    // type is the file-type choice (1 Big5, 3 GB), file is the bytes opened, text is the expected
    // box content, and saved is the expected bytes after saving that box. In every row saved
    // equals file, so line ends, a missing last line end, a byte-order mark and the encoding all
    // come back unchanged.
    void openThenSaveGivesTheSameFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray nihao = Bytes({0xC4, 0xE3, 0xBA, 0xC3});
        const QByteArray crlf("\r\n");
        QTest::newRow("GB line") << 3 << nihao + crlf << QStringLiteral("你好") << nihao + crlf;
        QTest::newRow("GB two lines") << 3 << nihao + crlf + Bytes({0xCA, 0xC0, 0xBD, 0xE7}) + crlf
                                      << QStringLiteral("你好\n世界") << nihao + crlf + Bytes({0xCA, 0xC0, 0xBD, 0xE7}) + crlf;
        // Only one final line end is dropped on reading: "你好\r\n\r\n" reads as "你好\n" and is
        // written back with both CR LFs.
        QTest::newRow("GB empty last line") << 3 << nihao + crlf + crlf << QStringLiteral("你好\n") << nihao + crlf + crlf;
        QTest::newRow("GB no last line end") << 3 << nihao << QStringLiteral("你好") << nihao;
        QTest::newRow("CR line ends") << 3 << QByteArray("a\rb\r") << QStringLiteral("a\nb") << QByteArray("a\rb\r");
        QTest::newRow("LF line ends") << 3 << QByteArray("a\nb\n") << QStringLiteral("a\nb") << QByteArray("a\nb\n");
        QTest::newRow("LF, no last line end") << 3 << QByteArray("a\nb") << QStringLiteral("a\nb") << QByteArray("a\nb");
        // Each line keeps its own end. CR LF, LF, CR, LF and CR LF all read as "\n" and are
        // written back in the same order.
        QTest::newRow("mixed line ends") << 3 << QByteArray("a\r\nb\nc\rd\n\r\n") << QStringLiteral("a\nb\nc\nd\n")
                                         << QByteArray("a\r\nb\nc\rd\n\r\n");
        QTest::newRow("Big5 on LF lines") << 1 << Bytes({0xB3, 0x6E, 0xC5, 0xE9, '\n', 0xA4, 0x40, '\n'}) << QStringLiteral("軟體\n一")
                                          << Bytes({0xB3, 0x6E, 0xC5, 0xE9, '\n', 0xA4, 0x40, '\n'});
        QTest::newRow("Big5") << 1 << Bytes({0xB3, 0x6E, 0xC5, 0xE9}) + crlf << QStringLiteral("軟體")
                              << Bytes({0xB3, 0x6E, 0xC5, 0xE9}) + crlf;
        QTest::newRow("UTF-8") << 3 << QStringLiteral("你好\r\n").toUtf8() << QStringLiteral("你好")
                               << QStringLiteral("你好\r\n").toUtf8();
        QTest::newRow("UTF-8 with mark") << 3 << QByteArray("\xEF\xBB\xBF" "abc\r\n") << QStringLiteral("abc")
                                         << QByteArray("\xEF\xBB\xBF" "abc\r\n");
        QTest::newRow("UTF-8 Traditional") << 1 << QStringLiteral("軟體\r\n").toUtf8() << QStringLiteral("軟體")
                                           << QStringLiteral("軟體\r\n").toUtf8();
        // An empty file gives an empty box, and the test stops before saving.
        QTest::newRow("empty file") << 3 << QByteArray() << QString() << QByteArray();
        // A Unicode file taken for an 8-bit one is read as Unicode and written back as it was.
        QTest::newRow("UTF-16 taken for GB") << 3 << Bytes({0xFF, 0xFE, 0x60, 0x4F, 0x7D, 0x59, '\r', 0, '\n', 0})
                                             << QStringLiteral("你好") << Bytes({0xFF, 0xFE, 0x60, 0x4F, 0x7D, 0x59, '\r', 0, '\n', 0});
        // The FE FF mark gives big-endian UTF-16 even when Big5 is chosen.
        QTest::newRow("UTF-16 big-endian taken for Big5") << 1 << Bytes({0xFE, 0xFF, 0x8E, 0xDF, 0, '\r', 0, '\n'})
                                                          << QStringLiteral("軟") << Bytes({0xFE, 0xFF, 0x8E, 0xDF, 0, '\r', 0, '\n'});
        // GB codes that are valid UTF-8 too, opened as GB and as Big5.
        QTest::newRow("GB that is valid UTF-8") << 3 << Bytes({0xD0, 0xA1, 0xD1, 0xA7}) + crlf << QStringLiteral("小学")
                                                << Bytes({0xD0, 0xA1, 0xD1, 0xA7}) + crlf;
        // A user-defined Big5 code arrives as the private-use character U+EEB8 and must be written
        // back as the same two bytes.
        QTest::newRow("Big5 user-defined code") << 1 << Bytes({0x81, 0x40, 0xA4, 0x40}) + crlf << QStringLiteral("\uEEB8一")
                                                << Bytes({0x81, 0x40, 0xA4, 0x40}) + crlf;
        // A lone 0x80 in a GB file reads as € and is written back as that one byte.
        QTest::newRow("GB euro 80") << 3 << Bytes({0x80, 0x41}) + crlf << QStringLiteral("€A") << Bytes({0x80, 0x41}) + crlf;
        // Two different Big5 codes both read as U+2550 in the expected text, and each comes back
        // as its own code. So the save keeps the file's bytes and does not map each character to a
        // single code.
        QTest::newRow("Big5 second codes of box drawing") << 1 << Bytes({0xA4, 0x40, 0xF9, 0xF9, 0xF9, 0xFA, 0xA2, 0xA4}) + crlf
                                                          << QStringLiteral("一\u2550\u256D\u2550")
                                                          << Bytes({0xA4, 0x40, 0xF9, 0xF9, 0xF9, 0xFA, 0xA2, 0xA4}) + crlf;
        QTest::newRow("GB user-defined code on LF lines") << 3 << Bytes({'a', '\n', 0xAA, 0xA1, '\n', 0x80, '\n'})
                                                          << QStringLiteral("a\n\uE000\n€")
                                                          << Bytes({'a', '\n', 0xAA, 0xA1, '\n', 0x80, '\n'});
    }

    // The file is opened with the chosen type, the filled box is checked, and then that box is
    // saved to a second file and compared.
    void openThenSaveGivesTheSameFile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        const QString out = m_dir->filePath(QStringLiteral("out.txt"));
        WriteFileBytes(in, file);
        // The box is filled and the flag is cleared, so the open asks no save-first question.
        // Opening must leave the flag cleared.
        Type(w().edtGB, QStringLiteral("旧"));
        w().bFileChanged = false;

        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(type));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Only types 1 and 3 occur in the rows: 1 fills the B5 box, and anything else the GB box.
        QPlainTextEdit* target = type == 1 ? w().edtB5 : w().edtGB;
        QCOMPARE(target->toPlainText(), text);
        QVERIFY(!w().bFileChanged);
        QCOMPARE(script.unexpected(), 0);
        // An empty box has nothing to save, so the test stops here.
        if (text.isEmpty())
            return;

        // strSide is set to match the box the file went into.
        w().strSide = type == 1 ? QStringLiteral("B5") : QStringLiteral("GB");
        // The same script is reused; its next queued answer is the save path.
        script.answerFile(out);
        QVERIFY(w().SaveToFile());
        QCOMPARE(ReadFileBytes(out), saved);
    }

    // The question offers what the file is (the box of its code page or, for Unicode text,
    // of its script); accepted as offered, the text lands in that box and converts.
    void openOffersWhatTheFileIs_data()
    {
        // offered is the number AcceptOfferedType reads from the checked option.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("offered");
        QTest::addColumn<QString>("text");
        QTest::newRow("GB") << DataFile(QStringLiteral("simplified-gb.txt")) << 3 << kSimplified;
        QTest::newRow("Big5") << DataFile(QStringLiteral("traditional-big5.txt")) << 1 << kTraditional;
        QTest::newRow("UTF-8 Simplified") << DataFile(QStringLiteral("simplified-utf8.txt")) << 3 << kSimplified;
        QTest::newRow("UTF-16 Traditional") << DataFile(QStringLiteral("traditional-utf16.txt")) << 2 << kTraditional;
        QTest::newRow("UTF-16 Simplified") << DataFile(QStringLiteral("simplified-utf16.txt")) << 4 << kSimplified;
        // No data file: the slot writes ASCII text, which points to no encoding, and Big5 (1) is
        // expected as the offer.
        QTest::newRow("nothing tells: Big5") << QString() << 1 << QStringLiteral("plain text");
    }
    void openOffersWhatTheFileIs()
    {
        QFETCH(QString, file);
        QFETCH(int, offered);
        QFETCH(QString, text);
        if (file.isEmpty()) {
            file = m_dir->filePath(QStringLiteral("plain.txt"));
            WriteFileBytes(file, "plain text\r\n");
        }
        // shown starts at -1, so a file-type dialog that never appears fails the comparison.
        int shown = -1;
        ModalScript script;
        script.answerFile(file).answerDialog(AcceptOfferedType(&shown));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(shown, offered);
        // Options 1 and 2 are the Traditional ones, so their text lands in the B5 box.
        const bool traditional = offered == 1 || offered == 2;
        QCOMPARE((traditional ? w().edtB5 : w().edtGB)->toPlainText(), text);
        const QString other = (traditional ? w().edtGB : w().edtB5)->toPlainText();
        // The other box holds the conversion. The same length and no "?" mean every character
        // found a counterpart.
        QCOMPARE(other.size(), text.size());
        QVERIFY2(!other.contains(QLatin1Char('?')), qPrintable(other));
    }

    // A choice that cannot read the file without loss says so before it fills a box: "No"
    // asks again (offering what the file is), "Yes" opens the file as chosen.
    void choiceThatLosesTextAsksFirst_data()
    {
        // choice is the type picked first, answer is the reply to the loss warning, and message is
        // the start of that warning.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        const QString gbFile = DataFile(QStringLiteral("simplified-gb.txt"));
        const QString lostInBig5 = QStringLiteral("此文件有 17 个字符不能用“繁体 BIG5”表示（如“软”），打开后会丢失。");
        QTest::newRow("GB as Big5, asked again") << gbFile << 1 << int(vbNo) << lostInBig5 << kSimplified;
        QTest::newRow("GB as Big5, opened anyway") << gbFile << 1 << int(vbYes) << lostInBig5 << kSimplified;
        QTest::newRow("UTF-8 as Unicode, asked again")
            << DataFile(QStringLiteral("simplified-utf8.txt")) << 4 << int(vbNo)
            << QStringLiteral("此文件不是 UNICODE (UTF-16) 文件，按“简体 UNICODE”打开会读成乱码。") << kSimplified;
        // An empty file column makes the slot write smallGb. As Big5 it loses one character.
        QTest::newRow("GB that is valid UTF-8 as Big5, opened anyway")
            << QString() << 1 << int(vbYes) << QStringLiteral("此文件有 1 个字符不能用“繁体 BIG5”表示（如“学”），打开后会丢失。")
            << QStringLiteral("小学");
    }
    void choiceThatLosesTextAsksFirst()
    {
        QFETCH(QString, file);
        QFETCH(int, choice);
        QFETCH(int, answer);
        QFETCH(QString, message);
        QFETCH(QString, text);
        // These GB bytes are the ones the "GB that is valid UTF-8" row reads as 小学.
        const QByteArray smallGb = Bytes({0xD0, 0xA1, 0xD1, 0xA7, '\r', '\n'});
        if (file.isEmpty()) {
            file = m_dir->filePath(QStringLiteral("in.txt"));
            WriteFileBytes(file, smallGb);
        }
        // The flag is cleared so no save-first question comes. The modals are then, in order, the
        // file dialog, the type dialog and the warning at index 2.
        Type(w().edtGB, QStringLiteral("旧"));
        w().bFileChanged = false;
        int offeredAgain = 0;
        ModalScript script;
        // Queued: the file, the first type choice, and the answer to the warning. No also queues a
        // second type dialog that accepts whatever is offered.
        script.answerFile(file).answerDialog(ChooseFileType(choice)).answer(answer);
        if (answer == vbNo)
            script.answerDialog(AcceptOfferedType(&offeredAgain));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.unexpected(), 0);
        // No queued answer may be left. With Yes the second type dialog must not appear.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.messages().size(), 1);
        QVERIFY2(script.messages().first().startsWith(message), qPrintable(script.messages().first()));
        QCOMPARE(script.asked().at(2).kind, modal::Kind::Message);
        // Button 2, No, is the default, so pressing Enter does not open the file with loss.
        QCOMPARE(script.asked().at(2).defaultButton, 2);
        if (answer == vbNo) {
            // The second offer is Simplified GB (3) for both the GB and the UTF-8 file, and the
            // text then lands in the GB box.
            QCOMPARE(offeredAgain, 3);
            QCOMPARE(w().edtGB->toPlainText(), text);
            return;
        }
        QCOMPARE(w().edtB5->toPlainText(), text);
        // Only the file written into m_dir is saved again; the data files are left out.
        if (file.startsWith(m_dir->path())) {
            // Saved again, the file keeps its codes.
            const QString out = m_dir->filePath(QStringLiteral("out.txt"));
            w().strSide = QStringLiteral("B5");
            script.answerFile(out);
            QVERIFY(w().SaveToFile());
            // The GB bytes come back unchanged although Big5 has no code for 学.
            QCOMPARE(ReadFileBytes(out), smallGb);
        }
    }

    // Codes of the file stand where the text was not edited; the edited stretch is normalised.
    void editedTextKeepsTheCodesOutsideTheEdit()
    {
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        const QString out = m_dir->filePath(QStringLiteral("out.txt"));
        // The B5 box should show ═一═ on the first line and ╭ on the second, so the bytes hold
        // box-drawing codes on both sides of 一.
        const QByteArray boxes = Bytes({0xF9, 0xF9, 0xA4, 0x40, 0xF9, 0xF9, 0x0D, 0x0A, 0xF9, 0xFA, 0x0D, 0x0A});
        WriteFileBytes(in, boxes);
        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(1));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("\u2550一\u2550\n\u256D"));
        // Replace 一 by 二: the box drawing before and after it keeps its codes.
        Select(w().edtB5, 1, 1);
        // The selected 一 is replaced. Only its two bytes may change in the output; the box-drawing
        // codes on both sides keep their bytes.
        w().edtB5->insertPlainText(QStringLiteral("二"));
        w().strSide = QStringLiteral("B5");
        script.answerFile(out);
        QVERIFY(w().SaveToFile());
        QCOMPARE(ReadFileBytes(out), Bytes({0xF9, 0xF9, 0xA4, 0x47, 0xF9, 0xF9, 0x0D, 0x0A, 0xF9, 0xFA, 0x0D, 0x0A}));
        QCOMPARE(script.unexpected(), 0);
    }

    // Line ends of the file stand where the text was not edited; lines made by the edit end
    // as most lines of the file do.
    void editedTextKeepsTheLineEndsOutsideTheEdit()
    {
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        const QString out = m_dir->filePath(QStringLiteral("out.txt"));
        // The first line ends CR LF and the other two end LF, so LF is the most common line end.
        WriteFileBytes(in, QByteArray("a\r\nb\nc\n"));
        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(3));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Position 2 is the "b" after "a\n". Replacing it with "b1\nb2" makes one new line.
        Select(w().edtGB, 2, 1);
        w().edtGB->insertPlainText(QStringLiteral("b1\nb2"));
        w().strSide = QStringLiteral("GB");
        script.answerFile(out);
        QVERIFY(w().SaveToFile());
        // "a" keeps its CR LF. The new break between b1 and b2 takes LF, the file's most common
        // end, and b2 ends with the LF that followed b.
        QCOMPARE(ReadFileBytes(out), QByteArray("a\r\nb1\nb2\nc\n"));
        QCOMPARE(script.unexpected(), 0);
    }

    // After a UTF-8 file, a cleared box starts a new text, saved in the box's code page.
    void clearedTextSavesInTheCodePage_data()
    {
        // Each side's bytes are in that box's code page, not UTF-8, and have no byte-order mark.
        QTest::addColumn<QString>("side");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("Traditional box: Big5") << QStringLiteral("B5") << Bytes({0xB3, 0x6E, 0xC5, 0xE9, 0x0D, 0x0A});
        QTest::newRow("Simplified box: GB") << QStringLiteral("GB") << Bytes({0xC8, 0xED, 0xCC, 0xE5, 0x0D, 0x0A});
    }
    void clearedTextSavesInTheCodePage()
    {
        QFETCH(QString, side);
        QFETCH(QByteArray, saved);
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        const QString out = m_dir->filePath(QStringLiteral("out.txt"));
        // A UTF-8 file opened as Big5 (type 1) would otherwise be saved back as UTF-8.
        WriteFileBytes(in, QStringLiteral("軟體 UTF-8\r\n").toUtf8());
        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(1));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("軟體 UTF-8"));
        // Clearing the box starts a new text. What is typed afterwards takes nothing from the
        // file.
        w().MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
        Type(w().edtB5, QStringLiteral("軟體"));
        w().strSide = side;
        script.answerFile(out);
        QVERIFY(w().SaveToFile());
        QCOMPARE(ReadFileBytes(out), saved);
        QCOMPARE(script.unexpected(), 0);
    }

    // type 4 fills the GB box and type 2 the B5 box, and other is the converted text of the other
    // box. A NUL character becomes a blank, an odd last byte is dropped, and UTF-16 CR LF pairs
    // become "\n".
    void openUnicodeFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QTest::newRow("NUL becomes a blank") << 4 << Bytes({0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}) << QStringLiteral("A B")
                                             << QStringLiteral("A B");
        QTest::newRow("big-endian") << 4 << Bytes({0xFE, 0xFF, 0x4F, 0x60, 0x59, 0x7D}) << QStringLiteral("你好")
                                    << QStringLiteral("你好");
        QTest::newRow("odd last byte") << 4 << Bytes({0xFF, 0xFE, 'A', 0, 'B'}) << QStringLiteral("A") << QStringLiteral("A");
        QTest::newRow("lines") << 4 << Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0, '\r', 0, '\n', 0})
                               << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        // The B5 box gets the file's Traditional text, and the GB box its Simplified conversion.
        QTest::newRow("Traditional") << 2 << Bytes({0xFF, 0xFE, 0xDF, 0x8E, 0xD4, 0x9A}) << QStringLiteral("軟體")
                                     << QStringLiteral("软体");
    }

    void openUnicodeFile()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QString, other);
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        WriteFileBytes(in, file);
        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(type));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Only type 2 is Traditional among these rows, so 4 goes to the GB box.
        QPlainTextEdit* target = type == 2 ? w().edtB5 : w().edtGB;
        QPlainTextEdit* otherBox = type == 2 ? w().edtGB : w().edtB5;
        QCOMPARE(target->toPlainText(), text);
        QCOMPARE(otherBox->toPlainText(), other);
        QCOMPARE(script.unexpected(), 0);
    }

    // No to the save-first question loads the file. Cancel stops the open before any file dialog.
    void openAsksOnceAboutUnsavedText_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("No") << vbNo << true;
        QTest::newRow("Cancel") << vbCancel << false;
    }

    // With Cancel only that one answer is queued, so a file dialog after it would count as
    // unexpected. No loads "new" and clears the flag; Cancel keeps "old" and the flag set.
    void openAsksOnceAboutUnsavedText()
    {
        QFETCH(int, answer);
        QFETCH(bool, loaded);
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        WriteFileBytes(in, QByteArray("new\r\n"));
        Type(w().edtGB, QStringLiteral("old"));
        QVERIFY(w().bFileChanged);
        ModalScript script;
        script.answer(answer);
        if (loaded)
            script.answerFile(in).answerDialog(ChooseFileType(3));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.messages(), QStringList{QStringLiteral("内容已被更改，您要保存吗？")});
        QCOMPARE(script.asked().first().title, QStringLiteral("立即转换"));
        QCOMPARE(script.asked().first().buttons, vbYesNoCancel);
        QCOMPARE(script.asked().first().icon, vbQuestion);
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(w().edtGB->toPlainText(), loaded ? QStringLiteral("new") : QStringLiteral("old"));
        QCOMPARE(w().bFileChanged, !loaded);
    }

    void unreadableFileChangesNothing_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("8-bit") << 3;
        QTest::newRow("Unicode") << 4;
    }

    void unreadableFileChangesNothing()
    {
        QFETCH(int, type);
        // Typing leaves the text changed, so the first queued answer is No to the save-first
        // question.
        Type(w().edtGB, QStringLiteral("软件"));
        ModalScript script;
        // missing.txt does not exist, so reading fails after both dialogs have been answered.
        script.answer(vbNo).answerFile(m_dir->filePath(QStringLiteral("missing.txt"))).answerDialog(ChooseFileType(type));
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Neither box may change: the GB box keeps what was typed, and the B5 box keeps its
        // conversion.
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("软件"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("軟件"));
    }

    void undoAfterOpenBringsBackTheEarlierText()
    {
        const QString in = m_dir->filePath(QStringLiteral("in.txt"));
        WriteFileBytes(in, QByteArray("abc\r\n"));
        Type(w().edtB5, QStringLiteral("軟件"));
        // The flag is cleared so the open asks no save-first question.
        w().bFileChanged = false;
        ModalScript script;
        script.answerFile(in).answerDialog(ChooseFileType(3));
        // The file is opened as GB into the GB box, and its conversion replaces the B5 box's text.
        w().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("abc"));
        w().strSide = QStringLiteral("B5");
        // With strSide on B5, undo brings back the earlier Traditional text, and the GB box again
        // shows its conversion.
        w().MenuProc(QStringLiteral("IDM_EDIT_UNDO"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("軟件"));
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("软件"));
    }

    // The rows pair answer 0 with 8-bit files and 1 with files that start with the UTF-16 mark FF
    // FE. question is the text the encoding dialog must ask, which depends on the box dropped on.
    void dropFile_data()
    {
        QTest::addColumn<bool>("onTraditional");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("text");
        QTest::newRow("GB on Simplified") << false << 0 << Bytes({0xC4, 0xE3, 0xBA, 0xC3, 0x0D, 0x0A}) << kOwnQuestion
                                          << QStringLiteral("你好");
        QTest::newRow("Unicode on Simplified") << false << 1 << Bytes({0xFF, 0xFE, 'A', 0, 0, 0, 'B', 0}) << kOwnQuestion
                                               << QStringLiteral("A B");
        QTest::newRow("Big5 on Traditional") << true << 0 << Bytes({0xB3, 0x6E, 0xC5, 0xE9}) << kKeyQuestion
                                             << QStringLiteral("軟體");
        QTest::newRow("Unicode on Traditional") << true << 1 << Bytes({0xFF, 0xFE, 0xDF, 0x8E, 0xD4, 0x9A})
                                                << kKeyQuestion << QStringLiteral("軟體");
    }

    // A file is dropped on a box after the encoding dialog is answered. The text must land in that
    // box, the flag must stay clear, and strUndo must hold the B5 box's earlier text.
    void dropFile()
    {
        QFETCH(bool, onTraditional);
        QFETCH(int, answer);
        QFETCH(QByteArray, file);
        QFETCH(QString, question);
        QFETCH(QString, text);
        const QString in = m_dir->filePath(QStringLiteral("dropped.txt"));
        WriteFileBytes(in, file);
        Type(w().edtB5, QStringLiteral("舊"));
        w().bFileChanged = false;
        QString asked;
        ModalScript script;
        script.answerDialog(AnswerEncoding(answer, &asked));
        Drop(onTraditional ? w().edtB5 : w().edtGB, in);
        QCOMPARE(asked, question);
        QCOMPARE((onTraditional ? w().edtB5 : w().edtGB)->toPlainText(), text);
        QVERIFY(!w().bFileChanged);
        // strUndo holds "舊" whichever box the file is dropped on, because the earlier text was
        // typed into the B5 box.
        QCOMPARE(w().strUndo, QStringLiteral("舊"));
        QCOMPARE(script.unexpected(), 0);
    }

    // The GB box holds unsaved "old", yet with answer 1 the drop asks nothing and replaces it with
    // "A".
    void dropAsksAboutUnsavedTextOnlyFor8Bit()
    {
        const QString in = m_dir->filePath(QStringLiteral("dropped.txt"));
        WriteFileBytes(in, Bytes({0xFF, 0xFE, 'A', 0}));
        Type(w().edtGB, QStringLiteral("old"));
        {
            ModalScript script;
            script.answerDialog(AnswerEncoding(1));
            Drop(w().edtGB, in);
            QVERIFY(script.messages().isEmpty());
            QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("A"));
        }
        // Typing "B" after the dropped "A" gives "AB", so the text is changed again.
        Type(w().edtGB, QStringLiteral("B"));
        {
            ModalScript script;
            // With answer 0 the save-first question comes, and Cancel to it keeps "AB".
            script.answerDialog(AnswerEncoding(0)).answer(vbCancel);
            Drop(w().edtGB, in);
            QCOMPARE(script.messages(), QStringList{QStringLiteral("内容已被更改，您要保存吗？")});
            QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("AB"));
        }
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so the generated .moc file is included
// below.
TEZ_REGISTER_TEST(TestTextFiles)
#include "test_text_files.moc"
