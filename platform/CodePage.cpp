// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"

#include "platform/QtText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Converts between the program's 8-bit texts and Qt's Unicode strings, using one code page for the
// whole process. SetCodePage selects it, and each conversion looks up the matching Qt encoding
// name anew, so a change affects later calls only. The UTF-8 functions go through QString by way
// of the same pair of conversions.
int currentCodePage = 1252;

const char* EncodingName(int codePage) {
    switch (codePage) {
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    default:
        // Any number not listed is treated like 1252; 437, for example, is converted as
        // windows-1252.
        return "windows-1252";
    }
}

QString Decode(const std::string& text, int codePage) {
    QStringDecoder decoder(EncodingName(codePage));
    // Not every Qt build knows every encoding. Latin-1 then maps each byte to one character, so
    // ASCII stays readable.
    if (!decoder.isValid())
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string Encode(const QString& text, int codePage) {
    QStringEncoder encoder(EncodingName(codePage), QStringConverter::Flag::Default);
    if (!encoder.isValid())
        return text.toLatin1().toStdString();
    QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace

void SetCodePage(int codePage) {
    // Stored unchecked: GetCodePage returns the number as given, even where EncodingName falls
    // back to windows-1252.
    currentCodePage = codePage;
}
int GetCodePage() {
    return currentCodePage;
}

QString ToQString(const std::string& text) {
    return Decode(text, currentCodePage);
}
// Characters that the current code page lacks do not survive this conversion.
std::string FromQString(const QString& text) {
    return Encode(text, currentCodePage);
}

// Under 1252 the single byte 0x80, the euro sign, becomes the three bytes E2 82 AC.
std::string CodePageToUtf8(const std::string& text) {
    return ToQString(text).toUtf8().toStdString();
}

std::string Utf8ToCodePage(const std::string& text) {
    return FromQString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
