#pragma once
// The checks every run makes before it writes an output (file rows, folder trees, and with
// them every route: text, HTML, office documents, copies), and the record it keeps of what
// it wrote (core/OutputRecord.h).
#include <QByteArray>
#include <QString>

// Raises a RuntimeError naming the output when the row reading input may not write it: an
// entry stands there that is not the row's own earlier output (OutputReplaceRefusal).
void CheckOutputReplaceable(const QString& input, const QString& output);

// Why the files of a mirrored tree may not go into folder ("" when they may): the folder,
// as the system resolves it (symbolic links followed), lies outside the tree's output
// folder root, so that the tree would be written elsewhere. The text names no file.
QString TreeFolderRefusal(const QByteArray& folder, const QByteArray& root);

// The refusal of one output of a tree: "<output> is not written: <why>".
QString TreeOutputRefusal(const QString& output, const QString& why);
