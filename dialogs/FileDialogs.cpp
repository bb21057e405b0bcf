/*
 * Puts Qt's own file dialog widgets behind plain paths and indices. open and save both go through
 * prepare, which sets the title, the converted type list and the starting directory. Both then go
 * through finish, which records the chosen file's directory for the next dialog, and save also
 * adds an encoding combo box to the dialog's grid. Paths cross between std::string and QString
 * through the file system's encoding, and directoryMutex guards the remembered directory.
 */
#include "dialogs/FileDialogs.h"

#include "state/StringTable.h"
#include "toolkit/TextConversion.h"
#include "toolkit/Window.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <mutex>

namespace zav {

namespace {

std::mutex directoryMutex;
std::string rememberedDirectory;

QWidget* ownerWidget(AWindow* owner)
{
    // An owner that is not a Window, or that has no outer handle, leaves the dialog without a
    // parent widget. Otherwise the handle's top-level window becomes the parent, and that window
    // is the one blocked.
    const auto* window = dynamic_cast<const Window*>(owner);
    return window && window->outerHandle() ? window->outerHandle()->window() : nullptr;
}

QString fromPath(std::string_view path)
{
    // QFile::decodeName and encodeName convert with the file system's local encoding, so paths
    // keep the form the file system uses.
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Qt's form of a type entry: the name, then the patterns in parentheses separated by
// blanks, which is how Qt reads them.
QString qtFilter(const FileFilter& filter)
{
    QString name = toQString(filter.text);
    // Example: the text "C++ Files (*.cpp;*.h)" with the patterns "*.cpp;*.h" becomes "C++ Files
    // (*.cpp *.h)". The text is cut at its last " (" and the part in parentheses is rebuilt from
    // the patterns; a text that starts with " (" is kept whole.
    if (const qsizetype open = name.lastIndexOf(QStringLiteral(" (")); open > 0)
        name.truncate(open);
    QString patterns = toQString(filter.patterns);
    patterns.replace(u';', u' ');
    return name + QStringLiteral(" (") + patterns.simplified() + u')';
}

// The dialog both file questions share: the desktop's dialog drawn by Qt itself, so
// that the save dialog can carry the encoding row.
void prepare(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(toQString(request.title));
    dialog.setWindowModality(Qt::WindowModal);
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << qtFilter(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index is clamped into the list: with three entries, 7 selects the third and -1 the
        // first.
        dialog.selectNameFilter(filters.value(std::clamp<int>(request.filterIndex, 0, static_cast<int>(filters.size()) - 1)));
    }
    const QString directory = fromPath(FileDialogs::lastDirectory());
    if (!directory.isEmpty())
        dialog.setDirectory(directory);
    // The remembered directory wins. An absolute file name supplies the directory only when none
    // is remembered, and it is then preselected by its full path.
    if (!request.fileName.empty()) {
        const QFileInfo file(fromPath(request.fileName));
        if (file.isAbsolute() && directory.isEmpty())
            dialog.setDirectory(file.absolutePath());
        dialog.selectFile(file.isAbsolute() ? file.absoluteFilePath() : file.filePath());
    }
}

std::optional<FileChoice> finish(QFileDialog& dialog, int encoding)
{
    const QStringList files = dialog.selectedFiles();
    // An empty selection returns nothing and leaves the remembered directory as it was.
    if (files.isEmpty())
        return std::nullopt;
    const QFileInfo chosen(files.first());
    {
        std::lock_guard lock(directoryMutex);
        rememberedDirectory = toPath(chosen.absolutePath());
    }
    return FileChoice{toPath(chosen.absoluteFilePath()), encoding};
}

}  // namespace

std::vector<FileFilter> fileFilters(const std::vector<FileType>& languages)
{
    std::vector<FileFilter> filters;
    for (const FileType& language : languages) {
        std::string patterns;
        for (const std::string& extension : language.extensions) {
            if (!patterns.empty())
                patterns += ';';
            // Extensions keep their dot: {".cpp", ".h"} gives "*.cpp;*.h".
            patterns += '*' + extension;
        }
        filters.push_back({language.name + " Files (" + patterns + ")", patterns});
    }
    // Every file: on Linux a name need not have a dot.
    filters.push_back({lookupString(FileDialogs::kAllFilesString), "*"});
    return filters;
}

int fileFilterIndex(int languageIndex, int languageCount)
{
    // Any index outside the languages, such as -1, maps to languageCount, the position of the "all
    // files" entry that fileFilters appends last. With four languages, -1 gives 4.
    return languageIndex >= 0 && languageIndex < languageCount ? languageIndex : languageCount;
}

std::optional<FileChoice> FileDialogs::open(AWindow* owner, const FileRequest& request)
{
    QFileDialog dialog(ownerWidget(owner));
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return finish(dialog, request.encoding);
}

std::optional<FileChoice> FileDialogs::save(AWindow* owner, const FileRequest& request)
{
    QFileDialog dialog(ownerWidget(owner));
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);

    // The encoding row, below the file type.
    auto* encoding = new QComboBox(&dialog);
    encoding->setObjectName(QStringLiteral("encoding"));
    for (int index = 0; index < kEncodingCount; ++index)
        encoding->addItem(toQString(lookupString(kFirstEncodingString + index)));
    // An out-of-range preset is clamped: 5 selects the last entry, index 2.
    encoding->setCurrentIndex(std::clamp(request.encoding, 0, kEncodingCount - 1));
    auto* label = new QLabel(toLabel(lookupString(kEncodingLabelString)), &dialog);
    label->setBuddy(encoding);
    // If the dialog's layout is not a grid, the row is not added, and the clamped preset is the
    // encoding that comes back.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(encoding, row, 1);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return finish(dialog, encoding->currentIndex());
}

std::optional<std::string> FileDialogs::chooseFolder(AWindow* owner, std::string_view title, std::string_view start)
{
    QFileDialog dialog(ownerWidget(owner));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(toQString(title));
    dialog.setWindowModality(Qt::WindowModal);
    const QString folder = fromPath(start);
    // The start folder is used only when it names an existing directory. The folder browser
    // neither reads nor sets the remembered directory.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

std::string FileDialogs::lastDirectory()
{
    std::lock_guard lock(directoryMutex);
    return rememberedDirectory;
}

void FileDialogs::forgetLastDirectory()
{
    std::lock_guard lock(directoryMutex);
    rememberedDirectory.clear();
}

}  // namespace zav
