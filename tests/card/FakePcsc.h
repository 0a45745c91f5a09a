/*
 * Plays the part of the PC/SC library by replaying prepared answers and keeping a text log of the
 * calls. Script clears the object and feeds each line to Line, which fills a status queue per
 * entry point and the data to be returned. An entry point logs its arguments first, then takes its
 * status from its own queue through Next, and in the calls that return data a non-zero status ends
 * the call before any output is written. No order of calls is enforced: a wrong order shows only
 * in the log. The state has no lock, so calls from several threads need one outside.
 */
#pragma once
// A scripted PC/SC library for tests: every entry point records its call and answers with the next
// scripted status (0 when none is left). Used in-process through a binding and, on Windows, behind
// the exports of the test libraries fakescard.dll and fakescard_nostatus.dll.
//
// Script: lines "key=value"; statuses are hexadecimal, comma-separated, one per call.
//   establish= release= list= free= connect= disconnect= transmit= status=   statuses
//   readers=B-reader|a-reader     the reader list (UTF-8), with its final empty name
//   readers-unterminated=x|y      the same without the final terminators
//   state=6  protocol=2           what status reports, what connect makes active
//   response=04A21B3C9000         one transmit answer (hex bytes); repeat the line for more
//   response-length=300           the length transmit reports, whatever the answer
//   establish-throws=1            the establish call raises

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace fakepcsc {

class Fake {
public:
    // Starts from a fresh object, so the log, the handle counters and leftover statuses are gone
    // as well. SetReaders and AddResponse must therefore come after Script, or their values are
    // lost.
    void Script(const std::string& script) {
        *this = Fake();
        size_t at = 0;
        while (at < script.size()) {
            // The last line needs no newline: its end becomes the script's size, and the step past
            // it ends the loop.
            size_t end = script.find('\n', at);
            if (end == std::string::npos) end = script.size();
            Line(script.substr(at, end - at));
            at = end + 1;
        }
    }
    const std::string& CallLog() const { return log_; }

    // Direct settings for inputs that a script line cannot carry (fuzzing).
    void SetReaders(std::u16string multiString) { readers_ = std::move(multiString); }
    // Joins the same queue as the response lines, behind those already scripted.
    void AddResponse(std::vector<uint8_t> bytes) { responses_.push_back(std::move(bytes)); }

    // The call is logged before the scripted raise, but the context is not written and no status
    // is used up. Without a raise a context is handed out even when the status is a failure.
    uint32_t EstablishContext(uint32_t scope, uintptr_t* context) {
        Log("SCardEstablishContext scope=" + std::to_string(scope));
        if (establishThrows_) throw std::runtime_error("establish raised");
        *context = 0x1000 + (++contexts_);
        return Next(establish_);
    }
    uint32_t ReleaseContext(uintptr_t context) {
        Log("SCardReleaseContext " + Hex(context));
        return Next(release_);
    }
    // Follows the auto-allocate form of the call: the list goes into a new block whose address is
    // stored in *readers, and the incoming length is only logged. The caller owns the block and
    // gives it back through FreeMemory. On a failing status both outputs keep their old values.
    uint32_t ListReaders(uintptr_t, const char16_t* groups, char16_t** readers, uint32_t* length) {
        Log(std::string("SCardListReadersW groups=") + (groups ? "set" : "null") +
            " length=" + Hex(*length));
        const uint32_t status = Next(list_);
        if (status != 0) return status;
        // The extra unit holds the marker. For readers=B|a the list is B, 0, a, 0, 0: the reported
        // length is 5, the block has 6 units and the marker sits at index 5.
        auto* block = static_cast<char16_t*>(std::malloc((readers_.size() + 1) * sizeof(char16_t)));
        std::memcpy(block, readers_.data(), readers_.size() * sizeof(char16_t));
        block[readers_.size()] = u'\xFFFF';  // past the reported length: must never be read
        *readers = block;
        *length = static_cast<uint32_t>(readers_.size());
        return 0;
    }
    // The block is freed whatever status is scripted, so a scripted failure does not leak it. A
    // null pointer is logged as such and does no harm to free.
    uint32_t FreeMemory(uintptr_t, const void* memory) {
        Log(std::string("SCardFreeMemory ") + (memory ? "list" : "null"));
        std::free(const_cast<void*>(memory));
        return Next(free_);
    }
    // A card handle is written even on failure, while the active protocol is then 0.
    uint32_t Connect(uintptr_t, const char16_t* reader, uint32_t share, uint32_t protocols,
                     uintptr_t* card, uint32_t* active) {
        Log("SCardConnectW " + Utf8(reader) + " share=" + std::to_string(share) +
            " protocols=" + std::to_string(protocols));
        *card = 0x2000 + (++cards_);
        const uint32_t status = Next(connect_);
        *active = status == 0 ? protocol_ : 0;
        return status;
    }
    uint32_t Disconnect(uintptr_t, uint32_t disposition) {
        Log("SCardDisconnect disposition=" + std::to_string(disposition));
        return Next(disconnect_);
    }
    // Logs the room offered by the caller before *receiveLength is overwritten with the reported
    // length.
    uint32_t Transmit(uintptr_t, uint32_t sendProtocol, uint32_t sendPciLength, const uint8_t* send,
                      uint32_t sendLength, bool recvPci, uint8_t* receive,
                      uint32_t* receiveLength) {
        Log("SCardTransmit pci=" + std::to_string(sendProtocol) + "/" +
            std::to_string(sendPciLength) + " apdu=" + HexBytes(send, sendLength) +
            " recvpci=" + (recvPci ? "set" : "null") + " room=" + std::to_string(*receiveLength));
        // A failing status leaves the answer queue alone, so the next successful transmit gets the
        // answer this one did not take.
        const uint32_t status = Next(transmit_);
        if (status != 0) return status;
        std::vector<uint8_t> answer;
        // With no answer left the call still succeeds and reports zero bytes, unless
        // response-length says otherwise.
        if (!responses_.empty()) {
            answer = responses_.front();
            responses_.pop_front();
        }
        // The copy is capped by the caller's room, but the reported length need not match it: with
        // response-length=300 and a six-byte answer, six bytes are written and 300 is reported.
        const size_t n = answer.size() < *receiveLength ? answer.size() : *receiveLength;
        if (n > 0) std::memcpy(receive, answer.data(), n);
        *receiveLength = responseLength_ >= 0 ? static_cast<uint32_t>(responseLength_)
                                              : static_cast<uint32_t>(n);
        return 0;
    }
    // Writes at most one name unit and one ATR byte, and only where there is room, yet reports
    // lengths of 5000 and 40. A caller that trusts those lengths would read beyond what was filled
    // in.
    uint32_t Status(uintptr_t, char16_t* name, uint32_t* nameLength, uint32_t* state,
                    uint32_t* protocol, uint8_t* atr, uint32_t* atrLength) {
        Log("SCardStatusW name=" + std::to_string(*nameLength) +
            " atr=" + std::to_string(*atrLength));
        const uint32_t status = Next(status_);
        if (status != 0) return status;
        if (*nameLength > 0) name[0] = u'\0';
        *nameLength = 5000;  // more than there is room for: must not matter
        *state = state_;
        *protocol = protocol_;
        if (*atrLength > 0) atr[0] = 0x3B;
        *atrLength = 40;
        return 0;
    }

private:
    // No padding or prefix, so the first context appears in the log as 1001. Sixteen digits and
    // the terminator fit the buffer.
    static std::string Hex(uint64_t v) {
        char b[24];
        std::snprintf(b, sizeof b, "%llX", static_cast<unsigned long long>(v));
        return b;
    }
    static std::string HexBytes(const uint8_t* p, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            char b[3];
            std::snprintf(b, sizeof b, "%02X", p[i]);
            s += b;
        }
        return s;
    }
    // A null name gives an empty text. Each 16-bit unit is encoded by itself: U+00E9 becomes C3
    // A9, and U+20AC becomes E2 82 AC.
    static std::string Utf8(const char16_t* s) {
        std::string out;
        for (; s && *s; ++s) {
            const char16_t c = *s;
            if (c < 0x80) {
                out.push_back(static_cast<char>(c));
            } else if (c < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
                out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
        }
        return out;
    }
    // UTF-8 of the BMP, as scripts need it.
    static std::u16string Utf16(const std::string& s) {
        std::u16string out;
        for (size_t i = 0; i < s.size();) {
            // Made unsigned first, because a plain char may be signed and bytes from 80 up would
            // then pass the ASCII test as negative numbers.
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                out.push_back(c);
                i += 1;
            } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
                out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)));
                i += 2;
            } else if (i + 2 < s.size()) {
                out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) |
                                                    (s[i + 2] & 0x3F)));
                i += 3;
            } else {
                // A sequence cut off by the end of the text stops the decoding; what was decoded
                // before it is kept.
                break;
            }
        }
        return out;
    }
    // "0,8010001D" lets the first call succeed and the second fail. An empty item between commas
    // counts as 0, a trailing comma adds nothing, and an empty value leaves the queue empty.
    static std::deque<uint32_t> Statuses(const std::string& v) {
        std::deque<uint32_t> q;
        size_t at = 0;
        while (at < v.size()) {
            size_t end = v.find(',', at);
            if (end == std::string::npos) end = v.size();
            q.push_back(
                static_cast<uint32_t>(std::strtoul(v.substr(at, end - at).c_str(), nullptr, 16)));
            at = end + 1;
        }
        return q;
    }
    // Takes the queue by reference because the status is used up by the call.
    static uint32_t Next(std::deque<uint32_t>& q) {
        if (q.empty()) return 0;
        const uint32_t v = q.front();
        q.pop_front();
        return v;
    }
    // Splits at the first equals sign. Lines without one, such as blank lines, and unknown keys
    // are skipped silently, so a misspelt key leaves the default in force. Repeating a key
    // replaces its earlier value, except for response, which adds to the queue. State and protocol
    // are read as decimal, unlike the statuses, and a value that is no number makes stoul throw.
    void Line(const std::string& line) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "establish")
            establish_ = Statuses(value);
        else if (key == "release")
            release_ = Statuses(value);
        else if (key == "list")
            list_ = Statuses(value);
        else if (key == "free")
            free_ = Statuses(value);
        else if (key == "connect")
            connect_ = Statuses(value);
        else if (key == "disconnect")
            disconnect_ = Statuses(value);
        else if (key == "transmit")
            transmit_ = Statuses(value);
        else if (key == "status")
            status_ = Statuses(value);
        else if (key == "state")
            state_ = static_cast<uint32_t>(std::stoul(value));
        else if (key == "protocol")
            protocol_ = static_cast<uint32_t>(std::stoul(value));
        else if (key == "establish-throws")
            establishThrows_ = value == "1";
        else if (key == "response-length")
            responseLength_ = std::stol(value);
        else if (key == "response") {
            std::vector<uint8_t> bytes;
            // Takes two digits per byte, so 04A21B3C9000 gives six bytes; an odd last digit is
            // dropped.
            for (size_t i = 0; i + 1 < value.size(); i += 2) {
                bytes.push_back(
                    static_cast<uint8_t>(std::strtoul(value.substr(i, 2).c_str(), nullptr, 16)));
            }
            responses_.push_back(bytes);
        } else if (key == "readers" || key == "readers-unterminated") {
            std::u16string names = Utf16(value);
            for (char16_t& c : names) {
                if (c == u'|') c = u'\0';
            }
            if (key == "readers") {
                // "x|y" becomes x, 0, y, 0, 0: one zero ends the last name and one ends the list.
                // An empty value gets only the closing zero, which is a list without names.
                if (!names.empty()) names.push_back(u'\0');
                names.push_back(u'\0');
            }
            readers_ = names;
        }
    }
    void Log(const std::string& line) { log_ += line + "\n"; }

    // One queue per entry point, so a script need not know how calls to different entry points
    // interleave.
    std::deque<uint32_t> establish_, release_, list_, free_, connect_, disconnect_, transmit_,
        status_;
    std::deque<std::vector<uint8_t>> responses_;
    // A lone terminator: unless scripted, listing succeeds with no reader names and a length of 1.
    std::u16string readers_ = std::u16string(1, u'\0');
    uint32_t state_ = 6;
    uint32_t protocol_ = 2;
    // Negative means that the number of bytes copied is reported; 0 is thus a length that can be
    // scripted.
    long responseLength_ = -1;
    bool establishThrows_ = false;
    // Raised before use, so handles are never zero and stay distinct until the next Script:
    // contexts start at 0x1001, cards at 0x2001.
    uint64_t contexts_ = 0, cards_ = 0;
    std::string log_;
};

}  // namespace fakepcsc
