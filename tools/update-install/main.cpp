// tavernica-update-install: the root half of the terminal's updater. The terminal (an ordinary
// user in the group tavernica-update) drops NAME.deb, NAME.deb.sig and then NAME.ready into
// the spool folder; the path unit starts this program, which checks each package's Ed25519
// signature against root's own copy of the public key, installs it with apt-get only when it
// matches, and writes NAME.result ("OK" or "CHYBA" on its first line, then the details) into
// the results folder, which the terminal can read but not write.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr off_t kMaxPackage = off_t(512) << 20;
constexpr size_t kMaxOutput = 64 * 1024;

struct Options {
    std::string spool = "/var/spool/tavernica-update";
    std::string results = "/var/lib/tavernica-update";
    std::string key = "/etc/tavernica/update.pub";
    std::string aptGet = "/usr/bin/apt-get";
    std::string dpkgDeb = "/usr/bin/dpkg-deb";
    std::string dpkgQuery = "/usr/bin/dpkg-query";
};

std::string Errno(const std::string& aWhat) {
    return aWhat + ": " + std::strerror(errno);
}

// The whole of a regular file, never through a link; false with aError set otherwise.
bool ReadRegular(int aDir, const std::string& aName, off_t aMax, std::string& aContent,
                 std::string& aError, struct stat* aStat = nullptr) {
    const int fd = openat(aDir, aName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        aError = Errno(aName);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok)
        aError = Errno(aName);
    else if (!S_ISREG(st.st_mode) || st.st_size > aMax)
        aError = aName + ": not a regular file within " + std::to_string(aMax) + " bytes";
    ok = ok && aError.empty();
    if (ok) {
        aContent.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < aContent.size()) {
            const ssize_t got = read(fd, aContent.data() + done, aContent.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                aError = got < 0 ? Errno(aName) : aName + ": shorter than its size";
                ok = false;
                break;
            }
            done += static_cast<size_t>(got);
        }
        if (aStat)
            *aStat = st;
    }
    close(fd);
    return ok;
}

bool WriteAll(int aFd, const std::string& aContent) {
    size_t done = 0;
    while (done < aContent.size()) {
        const ssize_t put = write(aFd, aContent.data() + done, aContent.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// The public key; empty with aError set when the file is missing, not root's own when run as
// root, writable by others or not a key.
std::string ReadKey(const std::string& aPath, std::string& aError) {
    std::string text;
    struct stat st;
    if (!ReadRegular(AT_FDCWD, aPath, 4096, text, aError, &st))
        return {};
    if ((geteuid() == 0 && st.st_uid != 0) || (st.st_mode & 022) != 0) {
        aError = aPath + ": must belong to root and be writable by root only";
        return {};
    }
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    size_t length = 0;
    if (sodium_base642bin(key, sizeof key, text.data(), text.size(), " \t\r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof key) {
        aError = aPath + ": not a Base64 Ed25519 public key";
        return {};
    }
    return std::string(reinterpret_cast<const char*>(key), sizeof key);
}

// A name the terminal may give: letters, digits and ._+- only, not starting with a dot.
bool SafeName(const std::string& aName) {
    if (aName.empty() || aName.size() > 200 || aName[0] == '.')
        return false;
    return std::all_of(aName.begin(), aName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '+' || c == '-';
    });
}

// Runs the program with the arguments, stdin from /dev/null and apt-get's environment; its
// exit status, its output in aOutput (the end of it).
int Run(const std::string& aProgram, const std::vector<std::string>& aArguments,
        std::string& aOutput) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        aOutput = Errno("pipe");
        return -1;
    }
    std::vector<char*> argv;
    for (const std::string& argument : aArguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        aOutput = Errno("fork");
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, STDIN_FILENO);
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);
        execv(aProgram.c_str(), argv.data());
        std::fprintf(stderr, "%s: %s\n", aProgram.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        aOutput.append(buffer, static_cast<size_t>(got));
        if (aOutput.size() > kMaxOutput)
            aOutput.erase(0, aOutput.size() - kMaxOutput);
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// apt-get install of the package file; the administrator's changed configuration files stay
// as they are.
int Install(const Options& aOptions, const std::string& aPackage, std::string& aOutput) {
    return Run(aOptions.aptGet,
               {"apt-get", "install", "-y", "-q", "-o", "Dpkg::Options::=--force-confdef", "-o",
                "Dpkg::Options::=--force-confold", aPackage},
               aOutput);
}

std::string Trimmed(std::string aText) {
    while (!aText.empty() && (aText.back() == '\n' || aText.back() == ' '))
        aText.pop_back();
    return aText;
}

// "NAME VERSION" when the package file is that version of a package installed here; empty
// otherwise (also when either cannot be read: apt-get then has the last word).
std::string AlreadyInstalled(const Options& aOptions, const std::string& aPackage) {
    std::string fields;
    if (Run(aOptions.dpkgDeb,
            {"dpkg-deb", "--showformat=${Package} ${Version}", "--show", aPackage}, fields) != 0)
        return {};
    fields = Trimmed(fields);
    const size_t space = fields.find(' ');
    if (space == std::string::npos || fields.find('\n') != std::string::npos)
        return {};
    const std::string name = fields.substr(0, space);
    std::string installed;
    if (Run(aOptions.dpkgQuery,
            {"dpkg-query", "--show", "--showformat=${db:Status-Abbrev}${Version}", name},
            installed) != 0)
        return {};
    return Trimmed(installed) == "ii " + fields.substr(space + 1) ? fields : std::string();
}

// NAME.result, replaced whole: written beside it under a hidden name and renamed.
void WriteResult(const Options& aOptions, const std::string& aName, bool aOk,
                 const std::string& aText) {
    const std::string path = aOptions.results + "/" + aName + ".result";
    const std::string temporary = aOptions.results + "/." + aName + ".result.new";
    unlink(temporary.c_str());
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const std::string content = std::string(aOk ? "OK" : "CHYBA") + "\n" + aText +
                                (aText.empty() || aText.back() == '\n' ? "" : "\n");
    if (fd < 0 || fchmod(fd, 0644) != 0 || !WriteAll(fd, content) || close(fd) != 0 ||
        rename(temporary.c_str(), path.c_str()) != 0)
        std::fprintf(stderr, "%s\n", Errno(path).c_str());
    std::fprintf(stderr, "%s: %s", aName.c_str(), content.c_str());
}

// One request; true when its package was installed.
bool Handle(const Options& aOptions, int aSpool, const std::string& aName) {
    const std::string debName = aName + ".deb";
    const std::string sigName = debName + ".sig";
    // The request is taken once, whatever follows.
    unlinkat(aSpool, (aName + ".ready").c_str(), 0);
    std::string package;
    std::string signature;
    std::string error;
    const bool read = ReadRegular(aSpool, debName, kMaxPackage, package, error) &&
                      ReadRegular(aSpool, sigName, 1024, signature, error);
    unlinkat(aSpool, debName.c_str(), 0);
    unlinkat(aSpool, sigName.c_str(), 0);
    if (!read) {
        WriteResult(aOptions, aName, false, "balíček nelze přečíst: " + error);
        return false;
    }
    const std::string key = ReadKey(aOptions.key, error);
    if (key.empty()) {
        WriteResult(aOptions, aName, false, "chybí veřejný klíč aktualizací: " + error);
        return false;
    }
    if (signature.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                    reinterpret_cast<const unsigned char*>(package.data()),
                                    package.size(),
                                    reinterpret_cast<const unsigned char*>(key.data())) != 0) {
        WriteResult(aOptions, aName, false,
                    "podpis balíčku " + debName + " nesouhlasí s klíčem " + aOptions.key +
                        ", balíček nebyl nainstalován");
        return false;
    }
    // The checked bytes go to a folder only root can write: the spool copy could be
    // changed after the check.
    std::string folder = aOptions.results + "/.install-XXXXXX";
    if (!mkdtemp(folder.data())) {
        WriteResult(aOptions, aName, false, Errno(folder));
        return false;
    }
    const std::string copy = folder + "/" + debName;
    const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && WriteAll(fd, package) && close(fd) == 0;
    if (const std::string same = written ? AlreadyInstalled(aOptions, copy) : std::string();
        !same.empty()) {
        unlink(copy.c_str());
        rmdir(folder.c_str());
        WriteResult(aOptions, aName, true, "balíček " + same + " už je nainstalován");
        return true;
    }
    std::string output;
    int status = -1;
    if (written)
        status = Install(aOptions, copy, output);
    else
        output = Errno(copy);
    unlink(copy.c_str());
    rmdir(folder.c_str());
    const bool ok = status == 0;
    WriteResult(
        aOptions, aName, ok,
        (ok ? "balíček " + debName + " je nainstalován\n"
            : "instalace balíčku " + debName + " selhala (" + std::to_string(status) + ")\n") +
            output);
    return ok;
}

// Results older than a month were read long ago: the folder does not grow without end.
void RemoveOldResults(const Options& aOptions) {
    DIR* dir = opendir(aOptions.results.c_str());
    if (!dir)
        return;
    const time_t old = time(nullptr) - 30 * 24 * 3600;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (name.ends_with(".result") &&
            fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime < old)
            unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

int Usage() {
    std::fprintf(stderr, "usage: tavernica-update-install [--spool DIR] [--results DIR] "
                         "[--key FILE] [--apt-get PROGRAM] [--dpkg-deb PROGRAM] "
                         "[--dpkg-query PROGRAM]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc)
            return Usage();
        const std::string option = argv[i];
        if (option == "--spool")
            options.spool = argv[i + 1];
        else if (option == "--results")
            options.results = argv[i + 1];
        else if (option == "--key")
            options.key = argv[i + 1];
        else if (option == "--apt-get")
            options.aptGet = argv[i + 1];
        else if (option == "--dpkg-deb")
            options.dpkgDeb = argv[i + 1];
        else if (option == "--dpkg-query")
            options.dpkgQuery = argv[i + 1];
        else
            return Usage();
    }
    if (sodium_init() < 0) {
        std::fprintf(stderr, "libsodium cannot start\n");
        return 1;
    }
    umask(022);
    const int spool = open(options.spool.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = spool >= 0 ? fdopendir(dup(spool)) : nullptr;
    if (!dir) {
        std::fprintf(stderr, "%s\n", Errno(options.spool).c_str());
        return 1;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string file = entry->d_name;
        const std::string suffix = ".ready";
        if (file.size() > suffix.size() && file.ends_with(suffix)) {
            const std::string name = file.substr(0, file.size() - suffix.size());
            if (SafeName(name))
                names.push_back(name);
            else
                unlinkat(spool, file.c_str(), 0); // never looked at again
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    RemoveOldResults(options);
    int failed = 0;
    for (const std::string& name : names)
        failed += Handle(options, spool, name) ? 0 : 1;
    close(spool);
    return failed == 0 ? 0 : 1;
}
