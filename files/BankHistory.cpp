/*
 * Keeps every saved bank as a dated file in one folder and trims the oldest once the count passes
 * the limit. The first call to files() or save() lists the folder once, sorted by name, and reads
 * the newest file's bytes. From then on, m_files and m_newest are updated by save() alone, so the
 * folder is never listed again. save() skips bytes equal to the newest file, finds a free name,
 * writes the file whole through writeFileSafely, and then drops the oldest entries.
 */
#include "files/BankHistory.h"

#include "files/SafeFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vela {
namespace {

const char* const kPrefix = "bank ";
const char* const kExtension = ".syx";

bool isHistoryFile(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // A prefix test (rfind at position 0) plus an exact ".syx" extension, so a name like "bank
    // x.SYX" is not taken as history.
    return name.rfind(kPrefix, 0) == 0 && path.extension() == kExtension;
}

std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty vector; only a file that cannot be opened gives nothing.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

BankHistory::BankHistory(std::filesystem::path folder, std::size_t limit) : m_folder(std::move(folder)), m_limit(limit)
{
}

std::string BankHistory::fileNameFor(std::chrono::system_clock::time_point when)
{
    const std::time_t time = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return kPrefix + std::string(text) + kExtension;
}

void BankHistory::load()
{
    if (m_loaded)
        return;
    // Set before listing, so an unreadable folder is not tried again; the history then starts
    // empty.
    m_loaded = true;
    std::error_code error;
    std::vector<std::filesystem::path> found;
    // The listing stops at the first error and keeps what it found so far.
    for (std::filesystem::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error))
        if (isHistoryFile(it->path()))
            found.push_back(it->path());
    // Names carry the date and time, so their order is the order of saving.
    std::sort(found.begin(), found.end());
    m_files.assign(found.begin(), found.end());
    if (!m_files.empty())
        m_newest = readAll(m_files.back());
}

std::vector<std::filesystem::path> BankHistory::files()
{
    load();
    return {m_files.begin(), m_files.end()};
}

BankHistory::Result BankHistory::save(const std::vector<std::uint8_t>& bankFileBytes,
                                      std::chrono::system_clock::time_point when)
{
    load();
    // Bytes are compared only with the newest file, so a bank equal to an older file is written
    // again.
    if (m_newest && *m_newest == bankFileBytes)
        return Result::Unchanged;

    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // Two saves within a second get "_02", "_03"... (sorting after the
    // first), so that none replaces another.
    std::filesystem::path target = m_folder / fileNameFor(when);
    // If exists() fails, it returns false, so the loop ends and that name is written.
    for (int n = 2; std::filesystem::exists(target, error); ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%02d", n);
        std::string name = fileNameFor(when);
        // The suffix goes before ".syx": "bank D T.syx" becomes "bank D T_02.syx", and since '_'
        // sorts after '.', it follows the first file.
        name.insert(name.size() - std::string(kExtension).size(), suffix);
        target = m_folder / name;
    }
    if (!writeFileSafely(target, bankFileBytes.data(), bankFileBytes.size()))
        return Result::Failed;

    // At the end, unless the clock was set back.
    m_files.insert(std::upper_bound(m_files.begin(), m_files.end(), target), target);
    m_newest = bankFileBytes;
    // With a limit of 0, even the file just written is removed.
    while (m_files.size() > m_limit) {
        // A failed removal is ignored, but the entry still leaves the list, so the file shows up
        // again at the next run's listing.
        std::filesystem::remove(m_files.front(), error);
        m_files.pop_front();
    }
    return Result::Saved;
}

} // namespace vela
