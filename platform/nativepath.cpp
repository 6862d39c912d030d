#include "nativepath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr size_t MAX_CACHED_FOLDERS = 256;  // beyond this the cache starts afresh

std::atomic<size_t> listings{0};

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerName(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

// One folder's names by their lower-case form: the first name in sorted order
// of each case variant.
struct FolderListing {
    timespec modified;  // the folder's modification time when it was listed
    timespec listedAt;  // the file system's clock just before it was listed
    std::unordered_map<std::string, std::string> byLowerName;

    std::string Find(std::string_view name) const
    {
        auto found = byLowerName.find(LowerName(name));
        return found == byLowerName.end() ? "" : found->second;
    }

    // A later change may have left the same modification time when it fell into
    // the clock tick of the listing.
    bool Current(const struct stat& folder) const
    {
        return Same(folder.st_mtim, modified) && Before(folder.st_mtim, listedAt);
    }
};

namespace {

// Folders by device and inode, so the cache holds whatever the current
// directory or the spelling of the folder's name.
using FolderKey = std::pair<dev_t, ino_t>;

class ListingCache {
public:
    // The name on disk of a case variant of part in folder; empty for none.
    std::string Find(const std::string& folder, const std::string& part)
    {
        const std::shared_ptr<const FolderListing> listing = Listing(folder);
        return listing ? listing->Find(part) : "";
    }

    // The folder's current listing; null when it is not a folder.
    std::shared_ptr<const FolderListing> Listing(const std::string& folder)
    {
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        const FolderKey key{st.st_dev, st.st_ino};
        auto it = folders_.find(key);
        if (it == folders_.end() || !it->second->Current(st)) {
            if (folders_.size() >= MAX_CACHED_FOLDERS)
                folders_.clear();
            it = folders_.insert_or_assign(key, Read(folder, st)).first;
        }
        return it->second;
    }

    void Forget(const std::string& folder)
    {
        struct stat st;
        if (stat(folder.c_str(), &st) != 0)
            return;
        std::lock_guard<std::mutex> lock(mutex_);
        folders_.erase(FolderKey{st.st_dev, st.st_ino});
    }

private:
    static std::shared_ptr<const FolderListing> Read(const std::string& folder, const struct stat& st)
    {
        auto listing = std::make_shared<FolderListing>();
        listing->modified = st.st_mtim;
        // The coarse clock is the one file times are taken from.
        clock_gettime(CLOCK_REALTIME_COARSE, &listing->listedAt);
        for (const std::string& name : ListDirectory(folder))
            listing->byLowerName.emplace(LowerName(name), name);  // sorted: the first variant stays
        return listing;
    }

    std::mutex mutex_;
    std::map<FolderKey, std::shared_ptr<const FolderListing>> folders_;
};

ListingCache& Cache()
{
    static ListingCache* cache = new ListingCache;  // lives to the end of the process
    return *cache;
}

}  // namespace

std::string NativeSeparators(std::string_view name)
{
    std::string out(name);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool HasDriveLetter(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::vector<std::string> ListDirectory(const std::string& directory)
{
    std::vector<std::string> names;
    DIR* d = opendir(directory.empty() ? "." : directory.c_str());
    if (!d)
        return names;
    ++listings;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..")
            names.push_back(n);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

size_t FolderListingCount() { return listings.load(); }

void ForgetFolderListing(std::string_view path)
{
    std::string folder = NativeSeparators(path);
    for (;;) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) {
            Cache().Forget(".");
            return;
        }
        folder.resize(slash == 0 ? 1 : slash);
        Cache().Forget(folder);
        if (folder == "/")
            return;
    }
}

std::string ResolvePath(std::string_view name)
{
    std::string native = NativeSeparators(name);
    // A name that exists as written is its own resolution (the exact name wins
    // in every component): one look instead of one per component.
    if (!native.empty() && native.find("//") == std::string::npos && Exists(native))
        return native;
    bool absolute = !native.empty() && native[0] == '/';
    std::string result = absolute ? "/" : "";
    bool resolving = true;
    size_t start = absolute ? 1 : 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string part = native.substr(start, end - start);
        bool last = end >= native.size();
        if (!part.empty()) {
            if (resolving && part != "." && part != "..") {
                std::string candidate = result + part;
                if (!Exists(candidate)) {
                    std::string found = Cache().Find(result.empty() ? "." : result, part);
                    if (found.empty())
                        resolving = false;
                    else
                        part = found;
                }
            }
            result += part;
            if (!last)
                result += '/';
        } else if (!last && (result.empty() || result.back() != '/')) {
            result += '/';
        }
        if (last)
            break;
        start = end + 1;
    }
    return result;
}

bool PathExists(std::string_view name) { return Exists(ResolvePath(name)); }

FolderNames::FolderNames(std::string_view folder)
{
    // A folder that is there as written is its own resolution (an exact name
    // wins in every component): the look that validates its listing finds it.
    const std::string native = NativeSeparators(folder);
    listing_ = Cache().Listing(native.empty() ? "." : native);
    if (listing_)
        return;
    const std::string resolved = ResolvePath(folder);
    if (resolved != native)
        listing_ = Cache().Listing(resolved.empty() ? "." : resolved);
}

FolderNames::~FolderNames() = default;

bool FolderNames::Contains(std::string_view name) const { return listing_ && !listing_->Find(name).empty(); }

bool ListedPathExists(std::string_view name)
{
    const std::string native = NativeSeparators(name);
    const size_t slash = native.find_last_of('/');
    const std::string bare = slash == std::string::npos ? native : native.substr(slash + 1);
    if (bare.empty() || bare == "." || bare == "..")
        return PathExists(native);
    const std::string folder = slash == std::string::npos ? "" : slash == 0 ? "/" : native.substr(0, slash);
    return FolderNames(folder).Contains(bare);
}

bool IsDirectory(std::string_view name)
{
    struct stat st;
    return stat(ResolvePath(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MayEnterFolder(std::string_view name, std::string& reason)
{
    if (faccessat(AT_FDCWD, ResolvePath(name).c_str(), X_OK, AT_EACCESS) == 0)
        return true;
    reason = std::strerror(errno);
    return false;
}

bool ReadLinkText(const std::string& link, size_t size, std::string& text)
{
    std::vector<char> buffer((size > 0 ? size : PATH_MAX) + 1);
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size() - 1);
    if (n == 0)
        errno = ENOENT;
    if (n <= 0)
        return false;
    text.assign(buffer.data(), static_cast<size_t>(n));
    return true;
}

bool IsRegularFile(std::string_view name)
{
    struct stat st;
    return stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
