/*
 * Runs one preference command against the store and turns its outcome into an exit code.
 * runPrefsCommand wraps dispatch, which picks the command by its word and exact argument count.
 * show decodes values for reading, while exportTo keeps them raw with their kind so that
 * importFrom can put the same values back. An import goes through parseImport and parseEntry in
 * full before the store is touched. Results go to out and complaints to err.
 */
#include "launcher/PrefsCommand.h"

#include "game/frame/dotnet/Base64.h"
#include "game/frame/dotnet/NrbfReader.h"
#include "game/frame/dotnet/PrefsDecodeError.h"
#include "launcher/FileReplace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreError.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace torvel {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "torvel-prefs";
// parseImport takes exactly this number, so raising it makes every earlier export unreadable
// unless the check there changes too.
constexpr int kFormatVersion = 1;
constexpr int kExitStore = 3;  // the README's code for a progress file that cannot be used
constexpr const char* kUsage = "usage: torvel prefs show | set-text KEY VALUE | export FILE | import FILE\n";

// JSON has no infinities or NaN; they show as the words .NET prints for them.
json nonFiniteJson(double value) { return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity"; }

// Through the float's shortest text, so 0.1f shows as 0.1 and not as the
// double nearest to it; reading that text back as a float gives the same float.
json floatJson(float value)
{
    if (!std::isfinite(value))
        return nonFiniteJson(value);
    // The shortest text of a float fits easily in 32 characters. to_chars writes no terminator, so
    // its end pointer has to be passed on to from_chars.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double widened = 0.0;
    std::from_chars(buffer, end, widened);
    return widened;
}

json scalarJson(const NrbfScalar& value)
{
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            // A float handed straight to json would be widened to a double and show its extra
            // digits, so it takes its own branch.
            if constexpr (std::is_same_v<T, float>)
                return floatJson(v);
            else if constexpr (std::is_same_v<T, double>)
                return std::isfinite(v) ? json(v) : nonFiniteJson(v);
            else
                return json(v);
        },
        value);
}

std::optional<json> listJson(const std::string& text)
{
    const auto bytes = Base64::decode(text);
    // Ordinary text can happen to be valid Base64, so this is only the first test; bytes that do
    // not parse as a list also end in nullopt, through the catch below.
    if (!bytes || bytes->empty())
        return std::nullopt;
    try {
        const NrbfList list = NrbfReader::readList(*bytes, std::nullopt);
        json items = json::array();
        // Goes up to the list's size, not the length of items, which is its capacity: size 2 with
        // 4 items shows two values and "capacity" 4.
        for (std::int32_t i = 0; i < list.size; ++i)
            items.push_back(scalarJson(list.items[static_cast<std::size_t>(i)]));
        return json {{"list", items}, {"capacity", list.items.size()}, {"version", list.version}};
    } catch (const PrefsDecodeError&) {
        return std::nullopt;
    }
}

json shownValue(const PrefValue& value)
{
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    if (const auto* real = std::get_if<float>(&value))
        return floatJson(*real);
    const auto& text = std::get<std::string>(value);
    // Text that does not decode as a list is shown as it is.
    return listJson(text).value_or(json(text));
}

// These words are written to export files and matched again in parseEntry, so a new kind needs its
// word in both places.
const char* kindName(PrefKind kind)
{
    switch (kind) {
    case PrefKind::Int: return "int";
    case PrefKind::Float: return "float";
    case PrefKind::Text: return "text";
    }
    return "text";
}

// Damaged entries were set aside when the store opened; the backups are among
// the entries shown, and this says where they came from.
void reportDamaged(const PreferenceStore& store, std::ostream& err)
{
    for (const std::string& key : store.damagedKeys())
        err << "torvel: the entry \"" << key << "\" was damaged (its checksum did not match); kept as \"" << key
            << ".damaged\"\n";
}

int show(PreferenceStore& store, std::ostream& out, std::ostream& err)
{
    // Goes to err, which keeps out pure JSON for a program reading it.
    reportDamaged(store, err);
    json shown = json::object();
    for (const PrefEntry& entry : store.entries())
        shown[entry.key] = shownValue(entry.value);
    // Bytes that are not valid UTF-8 show as replacement characters instead of throwing, so one
    // bad entry does not hide the others.
    out << shown.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    return 0;
}

int exportTo(PreferenceStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err)
{
    json entries = json::array();
    for (const PrefEntry& entry : store.entries()) {
        // A serialized list is exported as its stored text, not decoded as in show, because import
        // writes the text back unchanged.
        const json value = entry.kind() == PrefKind::Float ? floatJson(std::get<float>(entry.value))
                           : entry.kind() == PrefKind::Int ? json(std::get<std::int32_t>(entry.value))
                                                           : json(std::get<std::string>(entry.value));
        entries.push_back({{"key", entry.key}, {"kind", kindName(entry.kind())}, {"value", value}});
    }
    std::string text;
    try {
        // The UTF-8 check happens in dump, not when the values are put in, so this is the call
        // that can throw. Replacing bad bytes as show does would make the backup differ from the
        // store. The target file has not been touched yet.
        text = json {{"format", kFormat}, {"version", kFormatVersion}, {"entries", entries}}.dump(2) + "\n";
    } catch (const json::type_error& error) {
        err << "cannot export: an entry is not valid UTF-8 (" << error.what() << ")\n";
        return 1;
    }
    if (const auto failure = replaceFileWith(file, text)) {
        err << file.string() << ": " << *failure << '\n';
        return 1;
    }
    out << "exported " << entries.size() << " entries to " << file.string() << '\n';
    return 0;
}

std::optional<float> floatFromJson(const json& value)
{
    // Narrows the double back to the float that floatJson started from: 0.1 becomes 0.1f again.
    // Whole numbers such as 3 are accepted too.
    if (value.is_number())
        return static_cast<float>(value.get<double>());
    if (value == "NaN")
        return std::numeric_limits<float>::quiet_NaN();
    if (value == "Infinity")
        return std::numeric_limits<float>::infinity();
    if (value == "-Infinity")
        return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// One entry of an import file, or a message saying what is wrong with it.
std::variant<PrefEntry, std::string> parseEntry(const json& item)
{
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("kind")
        || !item.contains("value"))
        return std::string("needs \"key\", \"kind\" and \"value\"");
    // The zero is a placeholder; each branch that reaches the end overwrites it, and the type
    // assigned decides what entry.kind() reports.
    PrefEntry entry {item["key"].get<std::string>(), std::int32_t {0}};
    const json& kind = item["kind"];
    const json& value = item["value"];
    if (kind == "int") {
        // A number with a fraction part, even 5.0, is refused. The separate unsigned test is
        // needed because 18446744073709551615 read as int64 becomes -1 and would pass both range
        // checks.
        if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()
            || value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()
            || (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()))
            return "\"" + entry.key + "\": value is not a 32-bit integer";
        entry.value = static_cast<std::int32_t>(value.get<std::int64_t>());
    } else if (kind == "float") {
        const auto real = floatFromJson(value);
        if (!real)
            return "\"" + entry.key + "\": value is not a number";
        entry.value = *real;
    } else if (kind == "text") {
        if (!value.is_string())
            return "\"" + entry.key + "\": value is not a text";
        entry.value = value.get<std::string>();
    } else {
        // Uses dump because kind may be any JSON value here, not just a string.
        return "\"" + entry.key + "\": unknown kind " + kind.dump();
    }
    return entry;
}

std::variant<std::vector<PrefEntry>, std::string> parseImport(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::string("cannot be read");
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else is read.
    const json document = json::parse(stream, nullptr, false);
    if (document.is_discarded())
        return std::string("is not JSON");
    // The object test comes first because value() throws on anything that is not an object.
    if (!document.is_object() || document.value("format", "") != kFormat || !document.contains("entries")
        || !document["entries"].is_array())
        return std::string("is not a Torvel preference export");
    // A missing version reads as 0 and is refused as well.
    if (document.value("version", 0) != kFormatVersion)
        return std::string("has an unknown format version");
    std::vector<PrefEntry> entries;
    std::set<std::string> keys;
    // Messages count from zero, so the first entry is "entry 0".
    for (std::size_t i = 0; i < document["entries"].size(); ++i) {
        auto parsed = parseEntry(document["entries"][i]);
        if (auto* message = std::get_if<std::string>(&parsed))
            return "entry " + std::to_string(i) + ": " + *message;
        auto& entry = std::get<PrefEntry>(parsed);
        // With a repeated key the later value would silently win, so the whole file is refused
        // instead.
        if (!keys.insert(entry.key).second)
            return "entry " + std::to_string(i) + ": \"" + entry.key + "\" appears twice";
        entries.push_back(std::move(entry));
    }
    return entries;
}

int importFrom(PreferenceStore& store, const std::filesystem::path& file, std::ostream& out, std::ostream& err)
{
    // All checking ends here, before the batch opens, which is what lets the message promise that
    // nothing was changed.
    auto parsed = parseImport(file);
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        err << file.string() << ": " << *message << "; nothing was changed\n";
        return 1;
    }
    const auto& entries = std::get<std::vector<PrefEntry>>(parsed);
    // One transaction: a restore cut short (killed, a full disk) leaves the
    // store as it was, never half restored.
    store.inOneBatch([&] {
        for (const PrefEntry& entry : entries)
            store.set(entry.key, entry.value);
    });
    out << "imported " << entries.size() << " entries from " << file.string() << '\n';
    return 0;
}

int dispatch(const std::vector<std::string>& args, PreferenceStore& store, std::ostream& out, std::ostream& err)
{
    // No arguments give an empty command, which matches nothing and falls through to the usage
    // text, as does a known word with the wrong number of arguments.
    const std::string command = args.empty() ? std::string() : args[0];
    if (command == "show" && args.size() == 1)
        return show(store, out, err);
    if (command == "set-text" && args.size() == 3) {
        store.setText(args[1], args[2]);
        return 0;
    }
    if (command == "export" && args.size() == 2)
        return exportTo(store, args[1], out, err);
    if (command == "import" && args.size() == 2)
        return importFrom(store, args[1], out, err);
    err << kUsage;
    return 2;
}

} // namespace

int runPrefsCommand(const std::vector<std::string>& args, PreferenceStore& store, std::ostream& out,
                    std::ostream& err)
{
    // Only store failures become exit code 3; file problems have already been reported as 1 by the
    // commands, and other exceptions pass through to the caller.
    try {
        return dispatch(args, store, out, err);
    } catch (const StoreError& error) {
        err << "torvel: " << error.what() << '\n';
        return kExitStore;
    }
}

} // namespace torvel
