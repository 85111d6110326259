#include "e2e/session.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sstream>
#include <stdexcept>

namespace astrotab {

namespace e2e {

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path NewDirectory() {
  std::string pattern = (fs::temp_directory_path() / "astrotab-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

}  // namespace

std::vector<std::string> Session::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string BuiltProgram() { return ASTROTAB_BINARY; }

std::string Session::File(const std::string& name) const { return ReadBytes(directory / name); }
bool Session::HasFile(const std::string& name) const { return fs::exists(directory / name); }

Session RunSession(std::string_view keys, const SessionOptions& options) {
  Session session;
  session.directory = NewDirectory();
  if (std::getenv("ASTRO_KEEP_E2E") == nullptr) {
    session.cleanup = std::shared_ptr<void>(nullptr, [dir = session.directory](void*) {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    });
  }
  for (const SessionFile& file : options.files) WriteBytes(session.directory / file.name, file.content);
  for (const SessionSpecialFile& special : options.specialFiles) {
    const fs::path path = session.directory / special.name;
    switch (special.kind) {
      case SessionSpecialFile::Kind::kFifo:
        if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        break;
      case SessionSpecialFile::Kind::kSymlink:
        fs::create_symlink(special.target, path);
        break;
      case SessionSpecialFile::Kind::kDirectory:
        fs::create_directory(path);
        break;
    }
  }
  if (options.withStarCatalog) {
    fs::copy_file(fs::path(ASTROTAB_BUILD_DIR) / "STAR1.CAT", session.directory / "STAR1.CAT");
  }
  const fs::path keyFile = session.directory / ".keys";
  const fs::path screenFile = session.directory / ".screen";
  const fs::path errorFile = session.directory / ".errors";
  WriteBytes(keyFile, keys);

  std::vector<std::string> arguments = {options.program.empty() ? BuiltProgram() : options.program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(session.directory.c_str()) != 0) _exit(126);
    for (const auto& [name, value] : options.environment) {
      if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(126);
    }
    const int in = open(keyFile.c_str(), O_RDONLY);
    const int out = open(screenFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    // The program itself must keep a write beyond the limit from ending it
    // (SIGXFSZ): the signal keeps its default here.
    if (options.fileSizeLimit > 0) {
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    dup2(in, STDIN_FILENO);
    dup2(err, STDERR_FILENO);
    switch (options.screen) {
      case SessionOptions::Screen::kFile:
        dup2(out, STDOUT_FILENO);
        break;
      case SessionOptions::Screen::kFullDevice: {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0) _exit(126);
        dup2(full, STDOUT_FILENO);
        close(full);
        break;
      }
      case SessionOptions::Screen::kClosed:
        close(STDOUT_FILENO);
        break;
    }
    close(in);
    close(out);
    close(err);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // A session that hangs is killed and fails its test instead of blocking
  // the whole run.
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kSessionTimeBound;
  pid_t done = 0;
  while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (done == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    session.timedOut = true;
    ADD_FAILURE() << "the session did not end within " << kSessionTimeBound.count() << " s";
  }
  session.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  session.screen = ReadBytes(screenFile);
  session.errors = ReadBytes(errorFile);
  fs::remove(keyFile);
  fs::remove(screenFile);
  fs::remove(errorFile);
  return session;
}

const std::string& LineAt(const std::vector<std::string>& lines, int index) {
  static const std::string kMissing;
  if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
    ADD_FAILURE() << "no line " << index << " in a screen of " << lines.size() << " lines";
    return kMissing;
  }
  return lines[static_cast<size_t>(index)];
}

std::string Columns(const std::string& line, int first, int last) {
  std::string out;
  int column = 2;  // record column of the line's first character
  for (size_t i = 0; i < line.size() && column <= last; ++column) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (column >= first) out += line.substr(i, length);
    i += length;
  }
  return out;
}

double ParseSexagesimal(const std::string& text, int parts) {
  std::istringstream in(text);
  std::string word;
  double sign = 1.0;
  std::vector<double> numbers;
  while (in >> word) {
    if (word[0] == '-' || word[0] == '+') {
      sign = word[0] == '-' ? -1.0 : 1.0;
      word.erase(0, 1);
      if (word.empty()) continue;
    }
    numbers.push_back(std::stod(word));
  }
  if (parts > 0 && static_cast<int>(numbers.size()) != parts) {
    ADD_FAILURE() << "[" << text << "] is not a sexagesimal text of " << parts << " numbers";
    return NAN;
  }
  double value = 0.0;
  double unit = 1.0;
  for (const double number : numbers) {
    value += number / unit;
    unit *= 60.0;
  }
  return sign * value;
}

ReferenceTable LoadReferenceTable(const std::string& path) {
  ReferenceTable table;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("session,", 0) == 0) continue;
    std::istringstream fields(line);
    std::string name;
    std::string value;
    std::getline(fields, name, ',');
    double v[4] = {};
    for (double& x : v) {
      std::getline(fields, value, ',');
      x = std::stod(value);
    }
    table[name].push_back({v[0], v[1], v[2], v[3]});
  }
  return table;
}

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string AtColumn(int column, std::string_view text) {
  return std::string(static_cast<size_t>(column > 2 ? column - 2 : 0), ' ') + std::string(text);
}

int FindLine(const std::vector<std::string>& lines, const std::string& line, int from) {
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<size_t>(i)] == line) return i;
  }
  return -1;
}

int FindLineContaining(const std::vector<std::string>& lines, std::string_view part, int from) {
  for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i) {
    if (lines[static_cast<size_t>(i)].find(part) != std::string::npos) return i;
  }
  return -1;
}

int CountOccurrences(std::string_view text, std::string_view part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace e2e

}  // namespace astrotab
