#pragma once
// The program folder: where the program keeps its tables, lists, projects and logs.
// TEZDESK_HOME when set; otherwise the user's data folder, filled on first use from the
// tables installed with the program.
#include <QString>
#include <QStringList>

QString ProgramFolder();

// Whether path names the program folder itself or an entry directly in it, compared by the
// folders' identity (links followed): the program keeps its own files there (its tables and
// lists, default.wsp, Sched.lst, its records), which no run may write. The one test of this
// for every output a run writes, files and databases alike.
bool IsInProgramFolder(const QString& path);
// Whether the folder of this device and inode (an open folder's) is the program folder.
bool IsProgramFolder(unsigned long long device, unsigned long long inode);

// folder + separator + name, with no doubled separator when the folder already ends in one.
QString PathJoin(const QString& folder, const QString& name);

// Where the tables installed with the program lie (build tree or install prefix).
QString InstalledDataFolder();

// The paths a library installed with the program may have, in the order to try them:
// TEZDESK_LIB_DIR when set, then ../lib (the build tree) and ../lib/tezdesk (an
// installation) beside the program's own folder.
QStringList ProgramLibraryCandidates(const QString& fileName);

// Copies what the program folder lacks from the installed tables: conversion tables always,
// the vocabulary tables and their list only when the folder has no list yet. The help page
// is copied when the folder lacks it or the installed one is newer.
void FillProgramFolder(const QString& folder, const QString& dataFolder);
