/*
 * Writes archives with WriteZip and reads them back through libzip, so the writer is judged by an
 * independent reader. With a password, the entry must open with that password alone, and equal
 * input must give equal bytes. With an empty password the entries are left unencrypted and open
 * without one.
 */
#include "zip_writer.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <optional>

using lark::pack::WriteZip;

namespace {

// Reads the one entry of an archive as the speech-data download does.
std::optional<std::string> ReadEntry(const std::string& archive, const char* name, const char* password) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip) {
        // libzip takes over the source only when the open succeeds, so after a failure it is freed
        // here.
        zip_source_free(source);
        return std::nullopt;
    }
    std::optional<std::string> content;
    zip_file_t* file = password ? zip_fopen_encrypted(zip, name, 0, password) : zip_fopen(zip, name, 0);
    if (file) {
        std::string bytes(4096, '\0');
        zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
        // A wrong password that passes the one-byte header check still fails the entry's CRC.
        if (got >= 0 && zip_fclose(file) == 0) {
            bytes.resize(static_cast<std::size_t>(got));
            content = bytes;
        }
    }
    zip_discard(zip);
    return content;
}

}  // namespace

TEST(ZipWriter, WritesArchivesThatOpenOnlyWithTheirPassword) {
    const std::string voice = R"({"language": "ja", "halfTones": 10})";
    auto archive = WriteZip({{"c001_ttsdata_ember.voiceL", voice}}, "lark-speech-archive");
    EXPECT_EQ(archive, WriteZip({{"c001_ttsdata_ember.voiceL", voice}}, "lark-speech-archive"))
        << "the same input must give the same archive";
    EXPECT_EQ(ReadEntry(archive, "c001_ttsdata_ember.voiceL", "lark-speech-archive"), voice);
    // A wrong password may give nothing or other bytes; both differ from the voice text, so both
    // pass.
    for (const char* wrong : {"lark-speech-archivf", "", "x"}) {
        EXPECT_NE(ReadEntry(archive, "c001_ttsdata_ember.voiceL", wrong), voice) << wrong;
    }
    EXPECT_FALSE(ReadEntry(archive, "c001_ttsdata_ember.voiceL", nullptr));

    auto plain = WriteZip({{"a.txt", "hello"}, {"b.txt", ""}}, "");
    EXPECT_EQ(ReadEntry(plain, "a.txt", nullptr), "hello");
    // An empty entry must read as an empty string, which is not the same as no value.
    EXPECT_EQ(ReadEntry(plain, "b.txt", nullptr), "");
}
