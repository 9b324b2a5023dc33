/*
 * Gives each test a fresh folder under the system temporary directory, created in SetUp and
 * removed again in TearDown, plus static helpers that read and write whole files as bytes or text
 * and count the folder's entries.
 */
#pragma once
// A fresh folder under the system's temporary directory for one test, removed
// afterwards; named after the test so that parallel runs never meet.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name joins the process id, suite name and test name, so two tests, or the same test
        // in two processes, get different folders.
        folder = std::filesystem::temp_directory_path() / ("spt-network-" + std::to_string(::getpid()) + "-" +
                                                           info->test_suite_name() + "-" + info->name());
        // Anything left under the same name by an earlier run is cleared first, so every test
        // starts with an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        // The bytes are copied into a string so that a single write sends them all; opening with
        // ofstream replaces any earlier content.
        const std::string text(bytes.begin(), bytes.end());
        std::ofstream out(path, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // directory_iterator does not recurse, so each subfolder counts as one entry, whatever it
    // holds.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    std::filesystem::path folder;
};
