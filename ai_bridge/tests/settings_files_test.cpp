#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <toml++/toml.h>
#include <fstream>
#include <functional>
#include <future>
#include <random>

#include "ai_bridge/assistant_settings.hpp"
#include "ai_bridge/claude_config.hpp"
#include "ai_bridge/codex_config.hpp"
#include "ai_bridge/tests/bridge_fixture.hpp"
#include "ai_bridge/toml_scan.hpp"
#include "base/json_parse.hpp"

namespace ai_bridge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr std::string_view entry = "Tavril-quirel";
const fs::path app = "/opt/folvane/bin/folvane";

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void spill(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ClaudeConfig, SetsTheEntryAndKeepsOtherServersAndKeys) {
    const std::string current = R"({
  "globalShortcut": "Ctrl+Space",
  "mcpServers": {
    "files": {"command": "npx", "args": ["files"]},
    "Tavril-quirel": {"command": "/old/folvane", "args": ["--mcp"]},
    "web": {"command": "web"}
  }
})";
    auto edited = edit_claude_config(current, entry, app);
    ASSERT_TRUE(edited && *edited);
    EXPECT_EQ(**edited, R"({
  "globalShortcut": "Ctrl+Space",
  "mcpServers": {
    "files": {
      "command": "npx",
      "args": [
        "files"
      ]
    },
    "Tavril-quirel": {
      "command": "/opt/folvane/bin/folvane",
      "args": [
        "--mcp"
      ]
    },
    "web": {
      "command": "web"
    }
  }
}
)");
    // Set again: nothing changes.
    EXPECT_EQ(edit_claude_config(**edited, entry, app).value(), std::nullopt);

    auto removed = edit_claude_config(**edited, entry, std::nullopt);
    ASSERT_TRUE(removed && *removed);
    EXPECT_EQ(removed->value().find("Tavril-quirel"), std::string::npos);
    EXPECT_LT(removed->value().find("\"files\""), removed->value().find("\"web\""));
    EXPECT_EQ(edit_claude_config(**removed, entry, std::nullopt).value(), std::nullopt);
}

TEST(ClaudeConfig, StartsFromNothingAndRefusesWhatItCannotEdit) {
    for (std::optional<std::string_view> empty :
         {std::optional<std::string_view>(), std::optional<std::string_view>(" \n")}) {
        auto fresh = edit_claude_config(empty, entry, app);
        ASSERT_TRUE(fresh && *fresh);
        EXPECT_EQ(claude_entry_command(**fresh, entry).value(), app.string());
    }
    EXPECT_EQ(edit_claude_config(std::nullopt, entry, std::nullopt).value(), std::nullopt);
    EXPECT_EQ(edit_claude_config("{\"a\":", entry, app).error().to_string(),
              "not valid JSON settings (EOF while parsing a value at line 1 column 6)");
    EXPECT_EQ(edit_claude_config(R"({"mcpServers": []})", entry, app).error().to_string(),
              "\"mcpServers\" is not an object");
    EXPECT_EQ(edit_claude_config("[]", entry, app).error().kind(), SettingsError::Kind::invalid_json);
}

// What the whole tree says of a text: the answer the entry scan must give for every input.
std::string tree_answer(std::string_view text) {
    namespace json = base::json;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "none";
    auto parsed = json::parse(text);
    if (!parsed) return "error: not valid JSON settings (" + parsed.error().to_string() + ")";
    if (!parsed->value.is_object()) return "error: not valid JSON settings (not an object)";
    const json::Value* servers = parsed->value.find("mcpServers");
    if (servers == nullptr) return "none";
    if (!servers->is_object()) return "error: \"mcpServers\" is not an object";
    const json::Value* server = servers->find(entry);
    if (server == nullptr) return "none";
    const json::Value* command = server->is_object() ? server->find("command") : nullptr;
    return "command: " +
           (command != nullptr && command->is_string() ? std::string(command->as_string()) : "");
}

std::string scan_answer(std::string_view text) {
    auto command = claude_entry_command(text, entry);
    if (!command) return "error: " + command.error().to_string();
    return *command ? "command: " + **command : "none";
}

TEST(ClaudeConfig, TheEntryScanAnswersAsTheWholeTree) {
    const auto nested = [](std::size_t levels) {
        return std::string(levels, '[') + std::string(levels, ']');
    };
    std::string large = "{\"mcpServers\": {";
    for (int i = 0; i < 2000; ++i)
        large += "\"s" + std::to_string(i) + "\": {\"command\": \"x\", \"args\": []},";
    large += "\"Tavril-quirel\": {\"command\": \"/a\"}}";
    const std::vector<std::string> cases = {
        "",
        " \r\n\t",
        "{}",
        "[]",
        "\"text\"",
        "\xEF\xBB\xBF{}",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\", \"args\": [\"--mcp\"]}}}",
        "{\r\n  \"mcpServers\": {\r\n    \"Tavril-quirel\": {\"command\": \"/a\"}\r\n  }\r\n}\r\n",
        // Repeated keys: the last value counts, at every level.
        R"({"mcpServers": {"Tavril-quirel": {"command": "/a"}}, "mcpServers": {}})",
        R"({"mcpServers": {}, "mcpServers": {"Tavril-quirel": {"command": "/b"}}})",
        R"({"mcpServers": 1, "mcpServers": {"Tavril-quirel": {"command": "/b"}}})",
        R"({"mcpServers": {"Tavril-quirel": {"command": "/a"}}, "mcpServers": []})",
        R"({"mcpServers": {"Tavril-quirel": {"command": "/a"}, "Tavril-quirel": {"command": "/b"}}})",
        R"({"mcpServers": {"Tavril-quirel": {"command": "/a"}, "Tavril-quirel": 7}})",
        R"({"mcpServers": {"Tavril-quirel": {"command": "/a", "command": "/c"}}})",
        // The entry, its command or the servers of another shape.
        R"({"mcpServers": {"Tavril-quirel": "/a"}})",
        R"({"mcpServers": {"Tavril-quirel": {"command": ["/a"]}}})",
        R"({"mcpServers": {"Tavril-quirel": {}}})",
        R"({"mcpServers": "none"})",
        R"({"mcpServers": null})",
        R"({"other": {"mcpServers": {"Tavril-quirel": {"command": "/a"}}}})",
        R"({"mcpServers": {"other": {"Tavril-quirel": {"command": "/a"}}}})",
        // Escapes in keys and values.
        R"({"mcp\u0053ervers": {"Tavril\u002dquirel": {"command": "/\u00e9\n"}}})",
        R"({"mcpServers": {"Tavril-quirel\u0000": {"command": "/a"}}})",
        // Broken at each level, and at the end of a large file.
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\"}}",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\"}}}}",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\"}}} x",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\"},}}",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\"}},}",
        "{\"mcpServers\": {\"Tavril-quirel\": {\"command\": \"/a\",}}}",
        "{\"mcpServers\" {}}",
        "{\"mcpServers\": {Tavril: {}}}",
        "{mcpServers: {}}",
        "{\"a\": 1 \"b\": 2}",
        "{\"a\": 01}",
        "{\"a\": \"\x01\"}",
        "{\"a\": \"\xC3\"}",
        "{\"mcpServers\": {\"\xFF\": 1}}",
        "{,}",
        "{\"a\"}",
        "{\"a\":}",
        "{\"a\": tru}",
        large + "}",
        large + "}}",
        large + ", }}",
        large + "} ]",
        // The depth limit counts the outer objects.
        "{\"a\": " + nested(126) + "}",
        "{\"a\": " + nested(127) + "}",
        "{\"mcpServers\": {\"s\": " + nested(125) + "}}",
        "{\"mcpServers\": {\"s\": " + nested(126) + "}}",
        "{\"mcpServers\": {\"Tavril-quirel\": " + nested(126) + "}}",
    };
    for (const auto& text : cases) {
        EXPECT_EQ(scan_answer(text), tree_answer(text)) << text.substr(0, 120);
    }
    EXPECT_EQ(scan_answer(large + "}"), "command: /a");

    // Broken copies of a plain file, as the parse of the whole tree reads them.
    const std::string plain =
        "{\"a\": [1, -2.5e3, true, null], \"mcpServers\": {\"files\": {\"command\": \"npx\"},\r\n"
        "\"Tavril-quirel\": {\"command\": \"/a\\u00e9\", \"args\": [\"--mcp\"]}, \"web\": {}}, \"b\": "
        "\"\\\"\"}";
    std::mt19937 random(11);
    const std::string pieces = "{}[]:,\"\\ \n0-eu";
    for (int round = 0; round < 4000; ++round) {
        std::string copy = plain;
        for (int change = 0; change < 1 + round % 3; ++change) {
            const std::size_t at = random() % copy.size();
            if (random() % 2 == 0) {
                copy.erase(at, 1);
            } else {
                copy.insert(at, 1, pieces[random() % pieces.size()]);
            }
        }
        ASSERT_EQ(scan_answer(copy), tree_answer(copy)) << copy;
    }
}

const std::string codex_file = R"(# Codex settings, kept by hand
model = "o4-mini"   # the fast one

[mcp_servers.files]
command = "npx"
args = [
  "files",   # a comment inside an array
  "[not a header]",
]

[mcp_servers.Tavril-quirel]
command = "/old/folvane"
args = ["--mcp"]
tool_timeout_sec = 300

# Profiles follow.
[profiles.fast]
note = """
[mcp_servers.Tavril-quirel]
a multi-line string, not a table
"""
)";

TEST(CodexConfig, ReplacesTheEntryAndKeepsEveryOtherByte) {
    auto edited = edit_codex_config(codex_file, entry, app);
    ASSERT_TRUE(edited && *edited) << (edited ? "" : edited.error().to_string());
    std::string expected = codex_file;
    expected.replace(expected.find("/old/folvane"), 12, app.string());
    EXPECT_EQ(**edited, expected);
    EXPECT_EQ(edit_codex_config(**edited, entry, app).value(), std::nullopt);
}

TEST(CodexConfig, RemovesTheEntryAndLeavesNoGap) {
    auto removed = edit_codex_config(codex_file, entry, std::nullopt);
    ASSERT_TRUE(removed && *removed);
    std::string expected = codex_file;
    const std::size_t begin = expected.find("\n\n[mcp_servers.Tavril-quirel]");
    const std::size_t end = expected.find("\n\n# Profiles");
    expected.erase(begin, end - begin);
    EXPECT_EQ(**removed, expected);
    EXPECT_EQ(edit_codex_config(**removed, entry, std::nullopt).value(), std::nullopt);
}

TEST(CodexConfig, AddsTheEntryAfterTheOtherServersOrAtTheEnd) {
    const std::string with_servers =
        "[mcp_servers.files]\ncommand = \"npx\"\n\n[profiles.fast]\nmodel = \"x\"\n";
    auto added = edit_codex_config(with_servers, entry, app);
    ASSERT_TRUE(added && *added);
    EXPECT_EQ(**added,
              "[mcp_servers.files]\ncommand = \"npx\"\n\n[mcp_servers.Tavril-quirel]\ncommand = "
              "\"/opt/folvane/bin/folvane\"\nargs = [\"--mcp\"]\ntool_timeout_sec = "
              "300\n\n[profiles.fast]\nmodel = "
              "\"x\"\n");

    auto appended = edit_codex_config("model = \"x\"", entry, app);
    ASSERT_TRUE(appended && *appended);
    EXPECT_EQ(**appended, "model = \"x\"\n\n" + edit_codex_config(std::nullopt, entry, app).value().value());
    EXPECT_EQ(edit_codex_config(std::nullopt, entry, std::nullopt).value(), std::nullopt);
}

TEST(CodexConfig, RefusesWhatItCannotEdit) {
    EXPECT_EQ(edit_codex_config("model = ", entry, app).error().kind(), SettingsError::Kind::invalid_toml);
    EXPECT_EQ(edit_codex_config("mcp_servers = 3\n", entry, app).error().to_string(),
              "\"mcp_servers\" is not a table");
    // Entries written inline or with dotted keys are refused rather than broken.
    struct Case {
        const char* text;
        bool install;
    };
    for (const Case& c : {Case{"mcp_servers = { files = { command = \"npx\" } }\n", true},
                          Case{"[mcp_servers]\nTavril-quirel.command = \"/old\"\n", true},
                          Case{"[mcp_servers]\nTavril-quirel = { command = \"/old\" }\n", false}}) {
        const auto edited = edit_codex_config(c.text, entry, c.install ? std::optional(app) : std::nullopt);
        ASSERT_FALSE(edited) << c.text;
        EXPECT_EQ(edited.error().kind(), SettingsError::Kind::unsupported_layout) << c.text;
    }
}

// What toml++ says of a text: the answer the quick scan must give whenever it gives one.
std::string toml_tree_answer(std::string_view text) {
    try {
        const toml::table root = toml::parse(text);
        const toml::node* servers = root.get("mcp_servers");
        if (servers == nullptr) return "none";
        if (!servers->is_table()) return "error";
        const toml::node* server = servers->as_table()->get(entry);
        if (server == nullptr) return "none";
        const toml::table* table = server->as_table();
        const auto command = table != nullptr ? (*table)["command"].value<std::string>() : std::nullopt;
        return "command: " + command.value_or("");
    } catch (const toml::parse_error&) {
        return "error";
    }
}

std::string toml_scan_answer(std::string_view text) {
    const auto scanned = toml_scan::entry_command(text, "mcp_servers", entry);
    if (!scanned) return "unsure";
    return *scanned ? "command: " + **scanned : "none";
}

TEST(CodexConfig, TheQuickScanAnswersAsTheParserOrNotAtAll) {
    // The first ones are the plain layouts it must read itself; the rest it may leave to the parser.
    const std::size_t plain_layouts = 18;
    const std::vector<std::string> cases = {
        "",
        "\n\n# only a comment\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\"\nargs = [\"--mcp\"]\ntool_timeout_sec = 300\n",
        "[mcp_servers.Tavril-quirel]\r\ncommand = \"/a\"\r\nargs = [\r\n  \"--mcp\", # c\r\n]\r\n",
        "[ mcp_servers . \"Tavril-quirel\" ]\ncommand = '/a\\b'\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\\t\\\"b\\\\\"#c\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/caf\xC3\xA9\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = 1\n",
        "[mcp_servers.Tavril-quirel]\ncommand = [\"/a\"]\n",
        "[mcp_servers.Tavril-quirel]\nargs = []\n",
        "[mcp_servers.Tavril-quirel.env]\nKEY = \"v\"\n",
        "[mcp_servers.Tavril-quirel.env]\n[mcp_servers.Tavril-quirel]\ncommand = \"/a\"\n",
        "[mcp_servers]\n[mcp_servers.Tavril-quirel]\ncommand = \"/a\"\n",
        "[mcp_servers.other]\ncommand = \"/a\"\n[mcp_servers.Tavril-quirel.x]\n",
        "[mcp_servers.Tavril-quirel]\nn = -0\nm = [1, true, 'x', [2, [3]]]\nk = [\n]\n",
        "model = \"o3\"\n[profiles.fast]\nmodel = \"o4\"\n",
        "[a]\n[a.b]\n[a.c]\nx = 1\n",
        "[a.b]\n[a]\nx = 1\n",
        // Invalid, or past the plain layouts.
        codex_file,  // multi-line strings
        "[mcp_servers.'Tavril-quirel']\ncommand = \"/\\u00e9\"\n",
        "model = ",
        "\xEF\xBB\xBFmodel = 1\n",
        "a = 1\na = 2\n",
        "[a]\n[a]\n",
        "a = 1\n[a]\n",
        "[a]\nb = 1\n[a.b]\n",
        "[a.b]\nc = 1\n[a]\nb = 2\n",
        "[a.b]\n[a.b]\n",
        "[a] b = 1\n",
        "[a]]\n",
        "[a.]\n",
        "[.a]\n",
        "[]\n",
        "[\"\"]\n",
        "mcp_servers = 1\n",
        "mcp_servers = []\n",
        "mcp_servers = { Tavril-quirel = { command = \"/a\" } }\n",
        "[mcp_servers]\nTavril-quirel = { command = \"/a\" }\n",
        "[mcp_servers]\nTavril-quirel = \"/a\"\n",
        "[mcp_servers]\nTavril-quirel.command = \"/a\"\n",
        "mcp_servers.Tavril-quirel.command = \"/a\"\n",
        "[[mcp_servers]]\ncommand = \"/a\"\n",
        "[[mcp_servers.Tavril-quirel]]\ncommand = \"/a\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"\"\"/a\"\"\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = '''/a'''\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\ncommand2 = 1\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\" x\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\\q\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\x01\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\xC3\"\n",
        "[mcp_servers.Tavril-quirel]\ncommand = \"/a\"\ncommand = \"/b\"\n",
        "x = 1\ry = 2\n",
        "x = 1 # a\x7f\n",
        "x = 01\n",
        "x = 1_000\n",
        "x = 0x10\n",
        "x = 1.5\n",
        "x = 1e3\n",
        "x = +1\n",
        "x = 99999999999999999999\n",
        "x = 1979-05-27\n",
        "x = inf\n",
        "x = truex\n",
        "x = [1 2]\n",
        "x = [1,,2]\n",
        "x = [,]\n",
        "x = [1,\n",
        "x\n",
        "= 1\n",
        "\"\" = 1\n",
        "x = \"a\" = 1\n",
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string scanned = toml_scan_answer(cases[i]);
        const std::string parsed = toml_tree_answer(cases[i]);
        if (i < plain_layouts) {
            EXPECT_EQ(scanned, parsed) << cases[i];
        } else if (scanned != "unsure") {
            EXPECT_EQ(scanned, parsed) << cases[i];
        }
        EXPECT_EQ(codex_entry_command(cases[i], entry).has_value(), parsed != "error") << cases[i];
    }

    // Broken copies of a plain file: the scan gives the parser's answer or none.
    const std::string plain = codex_file.substr(0, codex_file.find("# Profiles")) +
                              "[mcp_servers.Tavril-quirel.env]\nA = 'x'\nB = [1, -2, true]\n";
    std::mt19937 random(7);
    const std::string pieces = "[]=.\"'#\n\r\t ,-_0a{}\\";
    std::size_t answered = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string copy = plain;
        for (int change = 0; change < 1 + round % 3; ++change) {
            const std::size_t at = random() % copy.size();
            switch (random() % 3) {
                case 0:
                    copy.erase(at, 1);
                    break;
                case 1:
                    copy.insert(at, 1, pieces[random() % pieces.size()]);
                    break;
                default:
                    copy.insert(at, copy.substr(random() % copy.size(), 1 + random() % 30));
                    break;
            }
        }
        const std::string scanned = toml_scan_answer(copy);
        if (scanned == "unsure") continue;
        ++answered;
        ASSERT_EQ(scanned, toml_tree_answer(copy)) << copy;
    }
    EXPECT_GT(answered, 400u);
}

TEST(SettingsFile, ReadingIsCappedAtFourMebibytes) {
    TempFolder folder;
    const fs::path path = folder.path() / "config.toml";
    EXPECT_EQ(read_settings_file(path).value(), std::nullopt);
    spill(path, std::string(max_settings_file, 'x'));
    EXPECT_EQ(read_settings_file(path).value()->size(), max_settings_file);
    spill(path, std::string(max_settings_file + 1, 'x'));
    EXPECT_EQ(read_settings_file(path).error().to_string(), "the file is too large");
}

TEST(SettingsFile, APipeAtTheSettingsNameIsRefusedWithoutWaitingOnIt) {
    // Left by whoever can write in the assistant's folder; the status shown on the settings page reads it.
    TempFolder folder;
    const fs::path path = folder.path() / "config.toml";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    auto read = std::async(std::launch::async, [&] { return read_settings_file(path); });
    const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!ended) ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the waiting open go
    ASSERT_TRUE(ended);
    EXPECT_FALSE(read.get().has_value());
}

TEST(SettingsFile, WritingKeepsABackupWithTheFilesMode) {
    TempFolder folder;
    const fs::path path = folder.path() / "Claude" / "claude_desktop_config.json";
    const std::string original = R"({"mcpServers": {"files": {"command": "npx"}}})";
    spill(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ASSERT_TRUE(write_settings_file(path, AssistantKind::ClaudeDesktop, entry, app));
    EXPECT_EQ(claude_entry_command(slurp(path), entry).value(), app.string());
    EXPECT_NE(slurp(path).find("\"files\""), std::string::npos);
    const fs::path backup = path.parent_path() / "claude_desktop_config.json.Tavril-quirel.bak";
    EXPECT_EQ(slurp(backup), original);
    struct stat status {};
    ASSERT_EQ(::stat(backup.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_FALSE(fs::exists(path.parent_path() / ".claude_desktop_config.json.Tavril-quirel.tmp"));

    // Unchanged text writes nothing, not even a new backup.
    fs::remove(backup);
    ASSERT_TRUE(write_settings_file(path, AssistantKind::ClaudeDesktop, entry, app));
    EXPECT_FALSE(fs::exists(backup));
}

TEST(SettingsFile, AMissingFileIsWrittenFreshAndALinkedOneWhereItPoints) {
    TempFolder folder;
    const fs::path codex = folder.path() / "codex" / "config.toml";
    ASSERT_TRUE(write_settings_file(codex, AssistantKind::Codex, entry, app));
    EXPECT_EQ(slurp(codex), edit_codex_config(std::nullopt, entry, app).value().value());

    const fs::path real = folder.path() / "dotfiles" / "claude.json";
    const fs::path link = folder.path() / "Claude" / "claude_desktop_config.json";
    spill(real, "{}");
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);
    ASSERT_TRUE(write_settings_file(link, AssistantKind::ClaudeDesktop, entry, app));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(claude_entry_command(slurp(real), entry).value(), app.string());
}

mode_t mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Set Up makes its folders for this user alone, and writes into none that another user could change.
TEST(SettingsFile, FoldersArePrivateWhateverTheUmaskAndOpenOnesAreRefused) {
    struct OpenUmask {
        mode_t before = ::umask(0);
        ~OpenUmask() { ::umask(before); }
    } open_umask;
    TempFolder folder;
    const AssistantConfigDirs dirs{folder.path() / "home" / ".config", folder.path() / "home" / ".codex"};
    for (AssistantKind kind : {AssistantKind::ClaudeDesktop, AssistantKind::Codex}) {
        ASSERT_TRUE(write_settings_file(assistant_config_paths(kind, dirs).at(0), kind, entry, app));
    }
    for (const fs::path& made :
         {folder.path() / "home", dirs.app_support, dirs.app_support / "Claude", dirs.codex_home}) {
        EXPECT_EQ(mode_of(made), 0700u) << made;
    }
    EXPECT_EQ(mode_of(dirs.codex_home / "config.toml"), 0600u);

    // A folder that exists keeps its mode, even a narrower one.
    ASSERT_EQ(::chmod(dirs.codex_home.c_str(), 0500), 0);
    (void)write_settings_file(assistant_config_paths(AssistantKind::Codex, dirs).at(0), AssistantKind::Codex,
                              entry, "/elsewhere/folvane");
    EXPECT_EQ(mode_of(dirs.codex_home), 0500u);
    ASSERT_EQ(::chmod(dirs.codex_home.c_str(), 0700), 0);

    const std::vector<std::pair<fs::path, mode_t>> open_ones{
        {dirs.codex_home, 0770},         // the settings folder, group-writable
        {dirs.codex_home, 0777},         // world-writable
        {folder.path() / "home", 0757},  // a folder above it
    };
    for (const auto& [open, mode] : open_ones) {
        SCOPED_TRACE(open.string() + " " + std::to_string(mode));
        const fs::path codex = assistant_config_paths(AssistantKind::Codex, dirs).at(0);
        const std::string before = slurp(codex);
        ASSERT_EQ(::chmod(open.c_str(), mode), 0);
        auto written = write_settings_file(codex, AssistantKind::Codex, entry, "/other/folvane");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().to_string(),
                  "other users can change the folder " + open.string() + ", so nothing was written there");
        EXPECT_EQ(slurp(codex), before);
        EXPECT_EQ(mode_of(open), mode);
        ASSERT_EQ(::chmod(open.c_str(), 0700), 0);
    }
    // A sticky folder open to all, as /tmp is, lets nobody else replace what is ours in it.
    ASSERT_EQ(::chmod((folder.path() / "home").c_str(), 01777), 0);
    EXPECT_TRUE(write_settings_file(assistant_config_paths(AssistantKind::Codex, dirs).at(0),
                                    AssistantKind::Codex, entry, app));
}

// Another user plants the settings file as a link to a file of this user's own, in a settings
// folder they can write: nothing is written, neither where it points nor beside it.
TEST(SettingsFile, ALinkPlantedInAnOpenFolderIsRefusedLikeTheFolder) {
    TempFolder folder;
    const fs::path home = folder.path() / "home";
    const AssistantConfigDirs dirs{home / ".config", home / ".codex"};
    const fs::path notes = home / "private" / "notes.toml";
    const std::string kept = "# my notes\nmodel = \"x\"\n";
    spill(notes, kept);
    ASSERT_EQ(::chmod(notes.parent_path().c_str(), 0700), 0);
    for (const auto& [kind, mode] : {std::pair{AssistantKind::Codex, mode_t{0777}},
                                     std::pair{AssistantKind::ClaudeDesktop, mode_t{0770}}}) {
        const fs::path planted = assistant_config_paths(kind, dirs).at(0);
        fs::create_directories(planted.parent_path());
        ASSERT_EQ(::chmod(planted.parent_path().c_str(), mode), 0);
        fs::create_symlink(notes, planted);
        SCOPED_TRACE(planted.string());

        auto written = write_settings_file(planted, kind, entry, app);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().to_string(), "other users can change the folder " +
                                                   planted.parent_path().string() +
                                                   ", so nothing was written there");
        EXPECT_EQ(slurp(notes), kept);
        EXPECT_EQ(std::distance(fs::directory_iterator(notes.parent_path()), fs::directory_iterator()), 1);
        EXPECT_EQ(std::distance(fs::directory_iterator(planted.parent_path()), fs::directory_iterator()), 1);
    }
}

// The assistant runs the program named in its settings as this user at every start: one that
// another user could replace, there or in a folder on its way, is not named.
TEST(SettingsFile, AProgramAnotherUserCouldReplaceIsNotNamed) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& apps)> open;  // in a private "apps" folder with "bin/folvane"
        fs::path run;                                    // the program named, under "apps"
        fs::path changeable;                             // under "apps"; empty when it is set up
    };
    const auto set_mode = [](const fs::path& path, mode_t mode) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    };
    const Case cases[] = {
        {"a program in folders of the user's own", [](const fs::path&) {}, "bin/folvane", ""},
        {"its folder writable by the group", [&](const fs::path& apps) { set_mode(apps / "bin", 0775); },
         "bin/folvane", "bin"},
        {"a folder above it writable by all", [&](const fs::path& apps) { set_mode(apps, 0777); },
         "bin/folvane", "."},
        {"the program writable by the group",
         [&](const fs::path& apps) { set_mode(apps / "bin/folvane", 0775); }, "bin/folvane", "bin/folvane"},
        {"the program another user's",
         [](const fs::path& apps) { ASSERT_EQ(::lchown((apps / "bin/folvane").c_str(), 65534, 65534), 0); },
         "bin/folvane", "bin/folvane"},
        {"the user's link to a program in an open folder",
         [&](const fs::path& apps) {
             fs::create_directories(apps / "links");
             fs::create_symlink(apps / "bin/folvane", apps / "links/folvane");
             set_mode(apps / "bin", 0777);
         },
         "links/folvane", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && std::string_view(c.name) == "the program another user's") continue;
        TempFolder folder;
        const fs::path apps = folder.path() / "apps";
        spill(apps / "bin/folvane", "#!/bin/sh\n");
        for (const fs::path& made : {apps, apps / "bin"}) set_mode(made, 0755);
        set_mode(apps / "bin/folvane", 0755);
        c.open(apps);
        const fs::path codex = folder.path() / "home" / ".codex" / "config.toml";

        auto written = write_settings_file(codex, AssistantKind::Codex, entry, apps / c.run);
        if (c.changeable.empty()) {
            EXPECT_TRUE(written);
            EXPECT_NE(slurp(codex).find((apps / c.run).string()), std::string::npos);
            continue;
        }
        EXPECT_FALSE(fs::exists(codex.parent_path()));
        if (written) continue;
        EXPECT_EQ(written.error().kind(), SettingsError::Kind::unsafe_program);
        EXPECT_EQ(written.error().detail(), (c.changeable == "." ? apps : apps / c.changeable).string());
    }
}

TEST(SetupStatus, TellsEachState) {
    TempFolder folder;
    const AssistantConfigDirs dirs{folder.path() / "config", folder.path() / "codex"};
    const auto state = [&](AssistantKind kind) {
        return assistant_setup_status(kind, dirs, entry, app).state;
    };
    EXPECT_EQ(state(AssistantKind::ClaudeDesktop), SetupState::NotFound);
    EXPECT_EQ(state(AssistantKind::Codex), SetupState::NotFound);

    const fs::path claude = assistant_config_paths(AssistantKind::ClaudeDesktop, dirs).at(0);
    const fs::path codex = assistant_config_paths(AssistantKind::Codex, dirs).at(0);
    EXPECT_EQ(claude, dirs.app_support / "Claude" / "claude_desktop_config.json");
    EXPECT_EQ(codex, dirs.codex_home / "config.toml");
    fs::create_directories(claude.parent_path());
    EXPECT_EQ(state(AssistantKind::ClaudeDesktop), SetupState::NotSetUp);
    ASSERT_TRUE(write_settings_file(claude, AssistantKind::ClaudeDesktop, entry, app));
    EXPECT_EQ(state(AssistantKind::ClaudeDesktop), SetupState::SetUp);
    ASSERT_TRUE(write_settings_file(claude, AssistantKind::ClaudeDesktop, entry, "/elsewhere/folvane"));
    EXPECT_EQ(state(AssistantKind::ClaudeDesktop), SetupState::SetUpElsewhere);
    spill(codex, "model = ");
    EXPECT_EQ(state(AssistantKind::Codex), SetupState::Unreadable);
}

}  // namespace
}  // namespace ai_bridge
