/*
 * Gives each test its own folder under the system temporary directory, named with a random number
 * and created on construction, then removed with its contents on destruction, with any errors
 * ignored. The static write and read helpers pass bytes or text through rig's file functions and
 * need no instance.
 */
#pragma once

#include "../rig/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// A private folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("vela-test-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code error;
        // Owner permissions on the folder itself are added back first, so a test that left it
        // read-only or unreadable does not stop remove_all.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     error);
        std::filesystem::remove_all(m_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    static void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
    {
        rig::writeBytes(file, bytes);
    }
    static void write(const std::filesystem::path& file, const std::string& text)
    {
        write(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    static std::vector<std::uint8_t> read(const std::filesystem::path& file) { return rig::readBytes(file); }

private:
    std::filesystem::path m_path;
};
