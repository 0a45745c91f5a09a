/*
 * Lists smart-card readers, tells whether a reader or a card is there and reads a chip identifier,
 * through PC/SC entry points bound at construction. An operation first checks that those are
 * bound, then runs its work as a lambda inside InContext, which opens and releases the context.
 * Work that talks to a card nests ThenDisconnect, so the card is let go before the context is.
 * Answers come out through captured locals, while failures go through Report to FLastError and,
 * with logging on, to the log file. ReadChipId probes with IsCardReady first and then connects
 * again in a second context.
 */
#include "card/uCardReader.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "card/ChipIdFormat.h"
#include "card/ReaderNameOrder.h"
#include "card/uCardReaderWatcher.h"
#include "platform/FormatSettings.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace card {

namespace {

// The number of %s here and in kCallFailed must match the arguments given to Format, which leaves
// a surplus placeholder in the text as it is.
constexpr char16_t kLibraryNotFound[] = u"Knihovna \"%s\" nebyla nalezena";
constexpr char16_t kServiceNotStarted[] = u"Nepodařilo se spustit službu pro komunikaci se čtečkou";
constexpr char16_t kMissingFunctions[] =
    u"Některé funkce pro práci s kartou nebyly v knihovně nalezeny";
constexpr char16_t kNoReaderSelected[] = u"Není vybrána dedovo zadav";
constexpr char16_t kServiceNotRunning[] = u"Služba zajišťující komunikaci s čtečkou není spuštěna";
constexpr char16_t kNoReaders[] = u"Dedovo zadav není připojena";
constexpr char16_t kStatusWordFailed[] = u"Chyba při volání funkce \"SCardTransmit\"";
constexpr char16_t kCallFailed[] = u"Ve funkci \"%s\" došlo k chybě 0x%s";
// Handed back as the result of ReadChipId, not through LastError.
constexpr char16_t kHoldLonger[] = u"přidržte kartu u čtečky déle";
constexpr char16_t kHelpItem[] = u"vyberte čtečku karet";
constexpr char16_t kCrLf[] = u"\r\n";

constexpr uint32_t kServiceRunning = 4;
// Counted in UTF-16 units, not bytes.
constexpr uint32_t kNameBufferLength = 1024;
constexpr uint32_t kAtrBufferLength = 32;
constexpr uint32_t kReceiveBufferLength = 258;  // 256 data bytes and the status word

// Fills the %s placeholders in order.
std::u16string Format(std::u16string_view pattern,
                      std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    auto arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Once the arguments run out, a further %s is copied literally. Inserted text is not
        // scanned again, so a %s inside an argument stays as it is.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' &&
            arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

std::u16string Hex8(uint32_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out(8, u'0');
    // Fills from the last digit back, four bits at a time, so 0x1F gives "0000001F". The index
    // must be signed, or the loop would not end at zero.
    for (int i = 7; i >= 0; --i, value >>= 4) out[static_cast<size_t>(i)] = kDigits[value & 0xF];
    return out;
}

// The sought text must not be empty: find would then match at every position and the loop would
// never end.
std::u16string ReplaceAll(std::u16string text, std::u16string_view what, std::u16string_view with) {
    size_t at = 0;
    while ((at = text.find(what, at)) != std::u16string::npos) {
        text.replace(at, what.size(), with);
        // Steps over the inserted text. Without this, replacing a line break by two line breaks
        // would keep finding its own output.
        at += with.size();
    }
    return text;
}

}  // namespace

TCardReader::TCardReader(const std::u16string& ALibraryPath) {
    // Another file than the platform's own only when it exists.
    const bool own = ALibraryPath.empty() || !platform::FileExists(ALibraryPath);
    FLastError.clear();
    TPcscBinding binding = BindPcscLibrary(own ? std::u16string() : ALibraryPath);
    Construct(std::move(binding), true);
}

TCardReader::TCardReader(TPcscBinding ABinding, bool ACheckService) {
    Construct(std::move(ABinding), ACheckService);
}

void TCardReader::Construct(TPcscBinding ABinding, bool ACheckService) {
    // Logging is off while this runs: construction failures stay in LastError only.
    FLogErrorToFile = false;
    FLastError.clear();
    FPcsc = std::move(ABinding);
    if (FPcsc.Loaded) {
        const std::u16string service = u"SCardSvr";
        // A start is tried only when the service is not running already, and only a failed start
        // is reported. The binding stays in place even then, so later calls can still succeed if
        // the service comes up.
        if (ACheckService && !IsServiceRunning({}, service) && !StartServiceAndWait({}, service)) {
            Report(kServiceNotStarted);
        }
    } else {
        // Drops whatever the failed binding brought along before the failure is reported.
        FPcsc = TPcscBinding{};
        Report(Format(kLibraryNotFound, {DefaultPcscLibraryName()}));
    }
    // The settings return to their defaults, but LastError is left alone so that the creator of
    // the object can read a failure reported above.
    FChipIdFormat = TChipIdFormat::cfHexa;
    FCardReader.clear();
    FErrorLogFilePath.clear();
    FLogErrorToFile = false;
}

TCardReader::~TCardReader() = default;

std::unique_ptr<TCardReaderWatcher> TCardReader::CreateWatcher(
    std::function<void()> ANotify) const {
    // The watcher needs entry points beyond the eight that FunctionsAssigned tests, hence the
    // second condition. Callers must be ready for a null result.
    if (!FunctionsAssigned() || !TReaderWatch::Supported(FPcsc)) return nullptr;
    return std::make_unique<TCardReaderWatcher>(FPcsc, FCardReader, std::move(ANotify));
}

bool TCardReader::IsServiceRunning(const std::u16string& AMachine, const std::u16string& AService) {
    return GetServiceState(AMachine, AService) == kServiceRunning;
}

// The context and card brackets call the entry points without testing them, so every operation has
// to pass this check before it enters InContext.
bool TCardReader::FunctionsAssigned() const {
    return FPcsc.SCardEstablishContext && FPcsc.SCardReleaseContext && FPcsc.SCardListReadersW &&
           FPcsc.SCardFreeMemory && FPcsc.SCardConnectW && FPcsc.SCardDisconnect &&
           FPcsc.SCardTransmit && FPcsc.SCardStatusW;
}

void TCardReader::Report(const std::u16string& AText) {
    // Set before the log is written, so the text is kept even when writing the log raises.
    FLastError = AText;
    LogError(AText);
}

void TCardReader::ReportCall(const char16_t* AEntryPoint, uint32_t AStatus) {
    // The string made by Hex8 lives until the end of this statement, which is long enough for
    // Format to copy it through its view.
    Report(Format(kCallFailed, {AEntryPoint, Hex8(AStatus)}));
}

// Used by the two brackets and the reader list when cleanup fails after the work has raised.
// LastError still takes the cleanup failure, while the caller receives the first exception.
void TCardReader::ReportCallUnwinding(const char16_t* AEntryPoint, uint32_t AStatus) {
    try {
        ReportCall(AEntryPoint, AStatus);
    } catch (...) {
        // The exception already under way is the one the caller gets.
    }
}

void TCardReader::LogError(const std::u16string& AText) {
    if (!FLogErrorToFile) return;
    const std::u16string path =
        FErrorLogFilePath.empty() ? platform::ExeDirectory() + u"error_log.txt" : FErrorLogFilePath;
    // The directory and the default file name are joined as they are, with no separator added
    // between them. Text is appended, so earlier entries remain.
    platform::AppendTextLine(path, platform::DateTimeToStr(platform::Now()) + u": " + AText);
}

uint32_t TCardReader::EstablishContext(SCARDCONTEXT& AContext) {
    AContext = 0;
    try {
        return FPcsc.SCardEstablishContext(kSCardScopeUser, &AContext);
    } catch (...) {
        return kSCardNoService;
    }
}

uint32_t TCardReader::InContext(const std::function<void(SCARDCONTEXT)>& AWork) {
    SCARDCONTEXT context = 0;
    const uint32_t status = EstablishContext(context);
    if (status != kSCardSuccess) return status;
    // The exception is held, not left to fly, so that one release call below serves both the
    // normal and the failing path.
    std::exception_ptr raised;
    try {
        AWork(context);
    } catch (...) {
        raised = std::current_exception();
    }
    const uint32_t released = FPcsc.SCardReleaseContext(context);
    if (raised) {
        if (released != kSCardSuccess) ReportCallUnwinding(u"SCardReleaseContext", released);
        std::rethrow_exception(raised);
    }
    if (released != kSCardSuccess) ReportCall(u"SCardReleaseContext", released);
    // A failed release is reported but not returned: the work has run, and callers take any other
    // status to mean that the context was never established.
    return kSCardSuccess;
}

// Must be called inside the work of InContext, as the handle belongs to that context and has to be
// closed before it. Like there, an exception of the work is held until the cleanup is done.
void TCardReader::ThenDisconnect(SCARDHANDLE ACard, const std::function<void()>& AWork) {
    std::exception_ptr raised;
    try {
        AWork();
    } catch (...) {
        raised = std::current_exception();
    }
    // Unpowering ends the card's session, so nothing set up on the card carries over to the next
    // connection.
    const uint32_t status = FPcsc.SCardDisconnect(ACard, kSCardUnpowerCard);
    if (raised) {
        if (status != kSCardSuccess) ReportCallUnwinding(u"SCardDisconnect", status);
        std::rethrow_exception(raised);
    }
    if (status != kSCardSuccess) ReportCall(u"SCardDisconnect", status);
}

std::u16string TCardReader::GetCardReaderList(bool AInsertHelpItem,
                                              const std::u16string& ASeparator) {
    if (!FunctionsAssigned()) {
        Report(kMissingFunctions);
        return {};
    }
    std::vector<std::u16string> list;
    // Added before the enumeration, so with no reader connected the list still holds this one item
    // and the caller gets it back.
    if (AInsertHelpItem) list.emplace_back(kHelpItem);

    const uint32_t established = InContext([&](SCARDCONTEXT context) {
        char16_t* readers = nullptr;
        // Asks the library to allocate the buffer itself: it then writes the buffer's address to
        // readers and its size over this marker. The buffer has to be freed in the same context,
        // hence inside this lambda.
        uint32_t length = kSCardAutoAllocate;
        const uint32_t status = FPcsc.SCardListReadersW(context, nullptr, &readers, &length);
        if (status == kSCardSuccess) {
            std::exception_ptr raised;
            try {
                // Names up to the first empty one, never past the length the library gave.
                const bool bounded = length != kSCardAutoAllocate;
                size_t i = 0;
                // For "A", 0, "BC", 0, 0 with length 6, the names start at 0 and 2; at 5 an empty
                // name ends the loop. If length still holds the marker, the library gave no size
                // and only the empty name stops the walk.
                while (readers && (!bounded || i < length)) {
                    const size_t start = i;
                    while ((!bounded || i < length) && readers[i] != u'\0') ++i;
                    if (i == start) break;
                    list.emplace_back(readers + start, i - start);
                    ++i;
                }
                // Cleared before the buffer is freed, so that a failure to free it, reported
                // below, is not wiped out.
                FLastError.clear();
            } catch (...) {
                // Building the list can run out of memory; the exception waits until the library's
                // buffer has been given back.
                raised = std::current_exception();
            }
            const uint32_t freed = FPcsc.SCardFreeMemory(context, readers);
            if (raised) {
                if (freed != kSCardSuccess) ReportCallUnwinding(u"SCardFreeMemory", freed);
                std::rethrow_exception(raised);
            }
            if (freed != kSCardSuccess) ReportCall(u"SCardFreeMemory", freed);
        } else if (status == kSCardNoReadersAvailable) {
            Report(kNoReaders);
        } else {
            ReportCall(u"SCardListReadersW", status);
        }
    });
    // Also the status when the establish call raised an exception. No work has run in this case,
    // and the result is empty even if the help item was asked for.
    if (established == kSCardNoService) {
        Report(kServiceNotRunning);
        return {};
    }
    if (established != kSCardSuccess) {
        ReportCall(u"SCardEstablishContext", established);
        return {};
    }

    // Reached without a help item when there are no readers or the enumeration failed; LastError
    // tells which.
    if (list.empty()) return {};
    // The help item is taken out during the sort and put back afterwards, so it stays first
    // whatever the reader names are.
    if (AInsertHelpItem) list.erase(list.begin());
    // Names that compare as equal, such as two that differ only in case, keep the order in which
    // the library gave them.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::u16string& a, const std::u16string& b) {
                         return CompareReaderNames(a, b) < 0;
                     });
    if (AInsertHelpItem) list.insert(list.begin(), kHelpItem);

    std::u16string result;
    // The last item gets a separator too: readers "b" and "A" with the separator ";" give "A;b;".
    for (const std::u16string& item : list) result += item + kCrLf;
    if (ASeparator != kCrLf) result = ReplaceAll(std::move(result), kCrLf, ASeparator);
    return result;
}

// A missing reader is reported before missing entry points. AReader is set before either check, so
// on False it may be empty or hold a name.
bool TCardReader::ChooseReader(const std::u16string& ACardReader, std::u16string& AReader) {
    AReader = ACardReader.empty() ? FCardReader : ACardReader;
    if (AReader.empty()) {
        Report(kNoReaderSelected);
        return false;
    }
    if (!FunctionsAssigned()) {
        Report(kMissingFunctions);
        return false;
    }
    return true;
}

// AProtocol receives the protocol agreed with the card, which ReadChipId passes on when it
// transmits. The caller has to close ACard when the status is success.
uint32_t TCardReader::ConnectShared(SCARDCONTEXT AContext, const std::u16string& AReader,
                                    SCARDHANDLE& ACard, uint32_t& AProtocol) {
    return FPcsc.SCardConnectW(AContext, AReader.c_str(), kSCardShareShared, kSCardProtocolT0OrT1,
                               &ACard, &AProtocol);
}

// Asks about the reader, not the card: a connection refused because the card was removed still
// proves that the reader answers.
bool TCardReader::GetCardReaderOnline(const std::u16string& ACardReader) {
    std::u16string reader;
    if (!ChooseReader(ACardReader, reader)) return false;
    bool online = false;
    const uint32_t established = InContext([&](SCARDCONTEXT context) {
        SCARDHANDLE card = 0;
        uint32_t protocol = 0;
        const uint32_t status = ConnectShared(context, reader, card, protocol);
        // A connection that succeeded ends with its context.
        if (status == kSCardSuccess || status == kSCardRemovedCard) {
            online = true;
        } else {
            ReportCall(u"SCardConnectW", status);
        }
    });
    if (established != kSCardSuccess) ReportCall(u"SCardEstablishContext", established);
    return online;
}

// False covers a missing reader, an empty one, a failed call and a card in another state. Where
// the status call succeeds LastError is cleared whatever the state, so False can come with an
// empty LastError.
bool TCardReader::IsCardReady(const std::u16string& ACardReader) {
    std::u16string reader;
    if (!ChooseReader(ACardReader, reader)) return false;
    bool ready = false;
    const uint32_t established = InContext([&](SCARDCONTEXT context) {
        SCARDHANDLE card = 0;
        uint32_t protocol = 0;
        const uint32_t status = ConnectShared(context, reader, card, protocol);
        if (status == kSCardRemovedCard) {
            FLastError = TextCardRemoved;  // an empty reader is no failure: not logged
            return;
        }
        if (status != kSCardSuccess) {
            ReportCall(u"SCardConnectW", status);
            return;
        }
        ThenDisconnect(card, [&] {
            std::u16string name(kNameBufferLength, u'\0');
            // Both lengths go in as the buffer's capacity and come back as the size used. The name
            // and the ATR are not looked at afterwards; the state is what counts here.
            uint32_t nameLength = kNameBufferLength;
            uint8_t atr[kAtrBufferLength] = {};
            uint32_t atrLength = kAtrBufferLength;
            uint32_t state = 0;
            uint32_t active = 0;
            const uint32_t result = FPcsc.SCardStatusW(card, name.data(), &nameLength, &state,
                                                       &active, atr, &atrLength);
            if (result == kSCardSuccess) {
                ready = state == kSCardSpecific;
                FLastError.clear();
            } else {
                ReportCall(u"SCardStatusW", result);
            }
        });
    });
    if (established != kSCardSuccess) ReportCall(u"SCardEstablishContext", established);
    return ready;
}

// The result is empty on failure, and LastError holds the reason if a call failed. A result that
// is not empty can also be the hint to hold the card longer, so callers must not take every text
// for an identifier.
std::u16string TCardReader::ReadChipId(const std::u16string& ACardReader, TChipIdFormat AIdFormat) {
    std::u16string result;
    if (!FunctionsAssigned()) {
        Report(kMissingFunctions);
        return result;
    }
    const std::u16string reader = ACardReader.empty() ? FCardReader : ACardReader;
    const TChipIdFormat format = AIdFormat == TChipIdFormat::cfUdefined ? FChipIdFormat : AIdFormat;
    // An empty reader name is passed on as well: ChooseReader, called in there, finds none and
    // reports it. The probe closes its own connection and context, so the card can leave before
    // the next connection.
    if (!IsCardReady(reader)) return result;

    const uint32_t established = InContext([&](SCARDCONTEXT context) {
        SCARDHANDLE card = 0;
        uint32_t protocol = 0;
        const uint32_t status = ConnectShared(context, reader, card, protocol);
        if (status == kSCardRemovedCard) {
            // Ready at the probe, gone now: a hint for the user, not a failure.
            result = kHoldLonger;
            return;
        }
        if (status != kSCardSuccess) {
            ReportCall(u"SCardConnectW", status);
            return;
        }
        ThenDisconnect(card, [&] {
            static constexpr uint8_t kGetUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
            // The protocol has to be the one agreed by the connection just made, so it cannot be a
            // constant.
            const SCARD_IO_REQUEST send{protocol, 8};
            uint8_t response[kReceiveBufferLength] = {};
            // Goes in as the capacity of the buffer and comes back as the number of bytes
            // received, status word included.
            uint32_t length = kReceiveBufferLength;
            const uint32_t sent = FPcsc.SCardTransmit(card, &send, kGetUid, sizeof kGetUid, nullptr,
                                                      response, &length);
            if (sent != kSCardSuccess) {
                ReportCall(u"SCardTransmit", sent);
                return;
            }
            // No status word (or a length past the buffer) is a failed status word.
            if (length < 2 || length > kReceiveBufferLength || response[length - 2] != 0x90 ||
                response[length - 1] != 0x00) {
                Report(kStatusWordFailed);
                return;
            }
            // The check above leaves a length of 2 to 258, so the subtraction cannot wrap. An
            // answer of 04 A2 1B 3C 90 00 has length 6, and its first four bytes are the
            // identifier.
            result = FormatChipId(BytesToHex(response, length - 2), format);
            FLastError.clear();
        });
    });
    if (established != kSCardSuccess) ReportCall(u"SCardEstablishContext", established);
    return result;
}

}  // namespace card
