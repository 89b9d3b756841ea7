#pragma once
// `torvel prefs ...`: lets a player look at, back up and restore the preference
// store. `show` prints every entry as JSON (serialized lists decoded, with their
// capacity and counter); `set-text KEY VALUE` writes one text entry; `export FILE`
// writes every entry with its kind; `import FILE` checks the whole file first and
// then sets its entries, so a bad file changes nothing. Entries not in the file
// are kept.
#include <ostream>
#include <string>
#include <vector>

namespace torvel {

class PreferenceStore;

// `args` are the words after "prefs". Returns 0 on success, 1 on a failure of a
// file, 2 on a usage error, 3 on a failure of the store.
int runPrefsCommand(const std::vector<std::string>& args, PreferenceStore& store, std::ostream& out,
                    std::ostream& err);

} // namespace torvel
