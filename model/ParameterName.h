#pragma once

#include "model/SectionListItem.h"

// The numbers of the parameter-name table (ParameterNames), by name, so that code reads
// Parameter(TParameterName::Source) instead of 1.
enum class TParameterName {
    Source = 1, DestDir, Flags, MinVersion, OnlyBelowVersion,
    BeforeInstall, AfterInstall, Check, Components, Tasks,
    Languages, Name, MessagesFile, LicenseFile, InnoBeforeFile,
    InnoAfterFile, Description, ExtraDiskSpaceRequired, Types, GroupDescription,
    Parameters, WorkingDir, IconFilename, IconIndex, Comment,
    HotKey, Filename, Section, Key, String,
    Attrib, Root, SubKey, ValueType, ValueName,
    ValueData, Permissions, Type, StatusMsg, RunOnceId,
    Verb, Encryption, DestName, InfoBeforeFile, InfoAfterFile,
};
static_assert(int(TParameterName::InfoAfterFile) == ParameterNameCount);

inline QString Parameter(TParameterName name)
{
    return ParameterNames(int(name));
}
