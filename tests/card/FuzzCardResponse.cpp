// Arbitrary card answers, library behaviour and identifier texts through TCardReader's response
// handling and the format conversions, by way of the scripted fake library.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "card/ChipIdFormat.h"
#include "tests/card/FakeBinding.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void FormatsOf(const std::u16string& text) {
    const std::u16string binary = card::HexToBinary(text);
    Check(binary.empty() || binary.size() == text.size() * 4);
    const auto value = card::HexToInt64(text);
    const std::u16string decimal = card::HexToDecimal(text);
    const std::u16string old = card::HexToOldLibrary(text);
    Check(value.has_value() == !decimal.empty());
    Check(value.has_value() == !old.empty());
    if (value) {
        // The decimal text reads back as the same number.
        std::string ascii(decimal.begin(), decimal.end());
        Check(std::strtoll(ascii.c_str(), nullptr, 10) == *value);
        if (*value >= 2147483648LL && *value <= 4294967295LL)
            Check(old[0] == u'-');
        else
            Check(old == decimal);
    }
    for (int f = 0; f <= 4; ++f) card::FormatChipId(text, static_cast<card::TChipIdFormat>(f));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const auto format = static_cast<card::TChipIdFormat>(data[0] % 5);
    const uint8_t flags = data[1];
    const uint8_t lengthByte = data[2];
    data += 3;
    size -= 3;

    // The same bytes as an identifier text, two bytes a UTF-16 unit and one byte a character.
    std::u16string wide;
    for (size_t i = 0; i + 1 < size; i += 2)
        wide.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    FormatsOf(wide);
    FormatsOf(std::u16string(data, data + size));

    fakepcsc::Fake fake;
    std::string script = "state=" + std::to_string(flags & 1 ? 6 : lengthByte % 8);
    if (flags & 2) script += "\nconnect=0,80100069";
    if (flags & 4) script += "\ntransmit=80100016";
    if (flags & 8) script += "\nresponse-length=" + std::to_string(lengthByte * 2);
    if (flags & 16) script += "\ndisconnect=0,80100002";
    if (flags & 32) script += "\nrelease=0,80100003";
    if (flags & 64) script += "\nestablish-throws=1";
    if (flags & 128) script += "\nlist=8010002E";
    fake.Script(script);
    fake.AddResponse(std::vector<uint8_t>(data, data + size));
    // The bytes as a reader multi-string too, terminated or not.
    fake.SetReaders(wide);

    fakepcsc::TestCardReader reader(fakepcsc::Bind(fake));
    reader.SetChipIdFormat(format);
    const std::u16string id = reader.ReadChipId(u"R");
    if (!id.empty() && id != u"přidržte kartu u čtečky déle") {
        Check(reader.LastError().empty() || reader.LastError().find(u"0x") != std::u16string::npos);
    }
    reader.GetCardReaderList(flags & 1, u"|");
    reader.GetCardReaderOnline(u"R");
    return 0;
}
