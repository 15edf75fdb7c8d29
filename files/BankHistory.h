#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Every bank that arrives in full from the unit, and every bank about to be
// replaced, is kept as a dated bank file in a history folder, so that no
// preset is ever lost for good: a bank is restored with the ordinary import.
namespace vela {

class BankHistory {
public:
    // Old files go once there are more than this many: about 22 MB of banks,
    // years of daily use.
    static constexpr std::size_t kDefaultLimit = 10000;

    explicit BankHistory(std::filesystem::path folder, std::size_t limit = kDefaultLimit);

    enum class Result {
        Saved,
        Unchanged, // the same bytes as the newest file: nothing written
        Failed,    // the folder or the file could not be written
    };
    // Writes the bank file's bytes whole or not at all, named by `when`
    // ("bank YYYY-MM-DD HH-MM-SS.syx", local time), then removes the oldest
    // files past the limit.
    Result save(const std::vector<std::uint8_t>& bankFileBytes, std::chrono::system_clock::time_point when);

    const std::filesystem::path& folder() const { return m_folder; }
    // The history's files, oldest first.
    std::vector<std::filesystem::path> files();

    // The file name for a moment, without the folder.
    static std::string fileNameFor(std::chrono::system_clock::time_point when);

private:
    void load();

    std::filesystem::path m_folder;
    std::size_t m_limit;
    // Listed once, then kept in step: saving stays as quick with ten
    // thousand files as with ten.
    bool m_loaded = false;
    std::deque<std::filesystem::path> m_files;
    std::optional<std::vector<std::uint8_t>> m_newest;
};

} // namespace vela
