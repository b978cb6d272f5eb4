// Runs every kept input of every fuzz target once: the inputs that once broke a reader and the
// seeds the fuzzing starts from. A broken property or a crash ends the program; a target
// without inputs, or inputs for no target, fail the run too.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <map>
#include <string>

namespace {

std::map<std::string, FuzzFunction>& Targets() {
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

} // namespace

bool fuzz::Register(const char* aName, FuzzFunction aFunction) {
    return Targets().emplace(aName, aFunction).second;
}

int main(int argc, char** argv) {
    QTextStream out(stdout);
    if (argc != 2) {
        out << "usage: tavernica-fuzz-replay CORPUS_FOLDER\n";
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    int failures = 0;
    for (const QString& folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!Targets().contains(folder.toStdString())) {
            out << "inputs for no target: " << folder << '\n';
            ++failures;
        }
    for (const auto& [name, function] : Targets()) {
        const QDir inputs(corpus.filePath(QString::fromStdString(name)));
        const QStringList files = inputs.entryList(QDir::Files, QDir::Name);
        if (files.isEmpty()) {
            out << QString::fromStdString(name) << ": no inputs in " << inputs.path() << '\n';
            ++failures;
            continue;
        }
        for (const QString& file : files) {
            QFile input(inputs.filePath(file));
            if (!input.open(QIODevice::ReadOnly)) {
                out << "cannot read " << input.fileName() << '\n';
                ++failures;
                continue;
            }
            const QByteArray data = input.readAll();
            out << QString::fromStdString(name) << ' ' << file << '\n';
            out.flush();
            function(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
        }
        out << QString::fromStdString(name) << ": " << files.size() << " inputs\n";
    }
    out.flush();
    return failures == 0 ? 0 : 1;
}
