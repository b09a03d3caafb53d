// Archives made by other writers read here.
#include "archive/entry.hpp"
#include "archive/tests/zip_test_support.hpp"
#include "archive/zip_reader.hpp"

#include <gtest/gtest.h>

#include <map>

namespace archive::testing {
namespace {

std::map<std::string, std::string> read_all(const ZipReader& reader) {
    std::map<std::string, std::string> out;
    for (const Entry& e : reader.entries()) out[e.name] = read_whole(reader, e);
    return out;
}

// Written by a word processor: deflated entries carry data descriptors (flag bit 3).
TEST(ForeignArchives, LibreOfficeDocument) {
    auto reader = ZipReader::open_file(FOLVANE_SOURCE_DIR "/archive/tests/data/libreoffice.odt");
    ASSERT_TRUE(reader) << reader.error().to_string();
    ASSERT_FALSE(reader->entries().empty());
    EXPECT_EQ(reader->entries()[0].name, "mimetype");
    bool saw_descriptor = false;
    for (const Entry& e : reader->entries()) saw_descriptor |= (e.flags & flag_data_descriptor) != 0;
    EXPECT_TRUE(saw_descriptor);
    const auto all = read_all(*reader);
    EXPECT_EQ(all.at("mimetype"), "application/vnd.oasis.opendocument.text");
    EXPECT_NE(all.at("content.xml").find("Fixture paragraph one."), std::string::npos);
    EXPECT_NE(all.at("META-INF/manifest.xml").find("manifest:file-entry"), std::string::npos);
}

class ToolArchives : public ::testing::Test {
  protected:
    void SetUp() override {
        files_ = {{"big.xml", sample_text(200000, 11)},
                  {"small.txt", "small"},
                  {"empty.txt", ""},
                  {"dir/inner.txt", sample_text(5000, 12)}};
        std::filesystem::create_directory(dir_.path() / "in");
        std::filesystem::create_directory(dir_.path() / "in" / "dir");
        for (const auto& [name, data] : files_) dir_.write("in/" + name, bytes_of(data));
    }

    void expect_contents(const std::filesystem::path& path) {
        auto reader = ZipReader::open_file(path);
        ASSERT_TRUE(reader) << reader.error().to_string();
        const auto all = read_all(*reader);
        for (const auto& [name, data] : files_) {
            ASSERT_TRUE(all.contains(name)) << name;
            EXPECT_EQ(all.at(name), data) << name;
        }
    }

    std::string in() const { return (dir_.path() / "in").string(); }
    TempDir dir_;
    std::map<std::string, std::string> files_;
};

TEST_F(ToolArchives, InfoZip) {
    if (!have_tool("zip")) GTEST_SKIP() << "zip is not installed";
    const std::string names = "big.xml small.txt empty.txt dir/inner.txt";
    for (const std::string options : {"-q -r", "-q -0 -r", "-q -9 -X"}) {
        SCOPED_TRACE(options);
        const auto out = dir_.path() / "out.zip";
        std::filesystem::remove(out);
        const auto [status, output] =
            run("cd " + in() + " && zip " + options + " " + out.string() + " . " + names);
        ASSERT_EQ(status, 0) << output;
        expect_contents(out);
    }
    // Streamed to a pipe, zip writes data descriptors.
    const auto streamed = dir_.path() / "streamed.zip";
    const auto [status, output] =
        run("cd " + in() + " && zip -q - " + names + " | cat > " + streamed.string());
    ASSERT_EQ(status, 0) << output;
    expect_contents(streamed);
}

TEST_F(ToolArchives, PythonZipfile) {
    if (!have_tool("python3")) GTEST_SKIP() << "python3 is not installed";
    const std::string script =
        "import os,sys,zipfile\n"
        "src,out,mode=sys.argv[1],sys.argv[2],sys.argv[3]\n"
        "names=['big.xml','small.txt','empty.txt','dir/inner.txt']\n"
        "def fill(z):\n"
        "  for n in names:\n"
        "    data=open(os.path.join(src,n),'rb').read()\n"
        "    if mode=='zip64':\n"
        "      with z.open(n,'w',force_zip64=True) as f: f.write(data)\n"
        "    else: z.writestr(n,data)\n"
        "if mode=='stream':\n"
        "  with zipfile.ZipFile(sys.stdout.buffer,'w',zipfile.ZIP_DEFLATED) as z: fill(z)\n"
        "else:\n"
        "  with zipfile.ZipFile(out,'w',zipfile.ZIP_DEFLATED) as z: fill(z)\n";
    const auto script_path = dir_.write("make.py", bytes_of(script));
    for (const std::string mode : {"plain", "zip64", "stream"}) {
        SCOPED_TRACE(mode);
        const auto out = dir_.path() / (mode + ".zip");
        std::string command =
            "python3 " + script_path.string() + " " + in() + " " + out.string() + " " + mode;
        if (mode == "stream") command += " | cat > " + out.string();  // a pipe cannot seek: data descriptors
        const auto [status, output] = run(command);
        ASSERT_EQ(status, 0) << output;
        expect_contents(out);
        if (mode == "stream") {
            auto reader = ZipReader::open_file(out);
            ASSERT_TRUE(reader);
            EXPECT_NE(reader->entries()[0].flags & flag_data_descriptor, 0);
        }
    }
}

}  // namespace
}  // namespace archive::testing
