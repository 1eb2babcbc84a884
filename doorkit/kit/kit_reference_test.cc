// The reference page (docs/kit-reference.md) names every declaration of the
// kit's installed headers, and the pages the kit's package installs point
// only at what it installs: a new operation on the face without its line in
// the reference, or a guide that sends its reader to a page left behind,
// fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace doorkit {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names a header declares at namespace level: in the face's style those
// lines start at the first column, and members and bodies are indented.
std::set<std::string> DeclaredNames(const std::string& header_text) {
  static const std::regex kDeclarations[] = {
      std::regex(R"(^(?:class|struct|enum class|enum|union) (\w+))"),
      std::regex(R"(^using (\w+) =)"),
      std::regex(R"(^using \w+::(\w+);)"),
      std::regex(R"(^(?:inline )?constexpr [^=({]*?\b(\w+)\s*(?:\{|=|\[|\())"),
      std::regex(R"(^extern [^;(]*?\b(\w+);)"),
      std::regex(R"(^(?:\[\[\w+\]\] )?[A-Za-z_][\w:<>,\s\*&]*?\b(\w+)\()"),
  };
  std::set<std::string> names;
  std::istringstream lines(header_text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == ' ' || line[0] == '#' || line[0] == '}' || line.starts_with("//") ||
        line.starts_with("namespace") || line.starts_with("using namespace") || line.starts_with("template")) {
      continue;
    }
    std::smatch match;
    bool found = false;
    for (const std::regex& declaration : kDeclarations) {
      if (std::regex_search(line, match, declaration)) {
        names.insert(match[1]);
        found = true;
        break;
      }
    }
    EXPECT_TRUE(found) << "a declaration the reference check cannot read: " << line;
  }
  return names;
}

TEST(KitReference, NamesEveryDeclarationOfTheInstalledHeaders) {
  const std::filesystem::path source = DOORS_SOURCE_DIR;
  const std::string reference = ReadText(source / "docs/kit-reference.md");
  ASSERT_FALSE(reference.empty());
  int headers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(source / "doorkit/include/doorkit")) {
    if (entry.path().extension() != ".h") continue;
    ++headers;
    const std::string header = entry.path().filename().string();
    EXPECT_NE(reference.find("`" + header + "`"), std::string::npos) << header << " has no part in the reference";
    for (const std::string& name : DeclaredNames(ReadText(entry.path()))) {
      const std::regex named("`" + name + "(\\W|`)");
      EXPECT_TRUE(std::regex_search(reference, named)) << header << ": " << name << " is not in the reference";
    }
  }
  EXPECT_GT(headers, 10);
}

// The guide and the reference are installed with the example doors; they
// and the examples' READMEs may name each other, nothing else of the tree.
TEST(KitReference, TheInstalledPagesPointOnlyAtWhatIsInstalled) {
  const std::filesystem::path source = DOORS_SOURCE_DIR;
  const std::set<std::string> installed = {"kit.md", "kit-reference.md", "README.md"};
  for (const char* page :
       {"docs/kit.md", "docs/kit-reference.md", "examples/hello-door/README.md", "examples/oneliner-wall/README.md"}) {
    const std::string text = ReadText(source / page);
    ASSERT_FALSE(text.empty()) << page;
    const std::regex markdown_name(R"([\w.-]+\.md\b)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), markdown_name); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(installed.count(it->str()) > 0) << page << " names " << it->str() << ", which is not installed";
    }
    EXPECT_EQ(text.find("README's"), std::string::npos) << page << " sends the reader to the project's README";
  }
}

}  // namespace
}  // namespace doorkit
