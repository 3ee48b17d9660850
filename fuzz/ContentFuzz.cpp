// Content files from outside (a mod, a damaged install): templates, scenes, animation controllers and
// sound recipes. The first byte picks the kind ('t', 's', 'a', 'r', 'f'; any other byte is a template),
// the rest is the document; for 'f' it is up to twelve templates Fuzz/Doc0 ... Fuzz/Doc11, one after
// another with a line "---" between them, so templates can name each other (fan-outs, loops). Any
// document loads or is refused with a message; nothing crashes, hangs or eats the memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Json.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// A content folder of its own, with the shipped layer names (layers.json), removed when the run ends.
const fs::path& Root() {
    static const fs::path root = [] {
        std::string pattern = (fs::temp_directory_path() / "gunman-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fs::path r = pattern;
        fs::create_directories(r / "resources" / "Fuzz");
        fs::create_directories(r / "scenes");
        fs::copy_file(gm::Resources::DefaultContentRoot() / "layers.json", r / "layers.json");
        gm::Resources::SetContentRoot(r);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Root(), ec);
        });
        // Refusals are the expected outcome here; their lines would only slow the run.
        gm::Log::SetConsoleLevel(static_cast<gm::LogLevel>(static_cast<int>(gm::LogLevel::Error) + 1));
        return r;
    }();
    return root;
}

constexpr size_t kMaxFiles = 12;

void Write(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Leaves the one document of this input alone in the folder, and nothing cached from the last one.
void WriteOnly(const fs::path& file, std::string_view text) {
    std::error_code ec;
    fs::remove(Root() / "resources" / "Fuzz" / "Doc.json", ec);
    for (size_t i = 0; i < kMaxFiles; ++i) fs::remove(Root() / "resources" / "Fuzz" / ("Doc" + std::to_string(i) + ".json"), ec);
    fs::remove(Root() / "scenes" / "Doc.json", ec);
    if (!file.empty()) Write(file, text);
    gm::Resources::ClearCache();
}

void WriteTemplates(std::string_view text) {
    WriteOnly({}, {});
    constexpr std::string_view kBetween = "\n---\n";
    for (size_t i = 0; i < kMaxFiles && !text.empty(); ++i) {
        const size_t end = i + 1 < kMaxFiles ? text.find(kBetween) : std::string_view::npos;
        Write(Root() / "resources" / "Fuzz" / ("Doc" + std::to_string(i) + ".json"), text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + kBetween.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path& root = Root();
    const char kind = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (kind) {
    case 'a': {
        gm::Json doc = gm::ParseContentJson(text, error);
        if (!doc.is_discarded()) gm::AnimatorController::Parse(doc, "Animator/Doc", error);
        break;
    }
    case 'r': {
        gm::Json doc = gm::ParseContentJson(text, error);
        gm::SoundRecipe recipe;
        if (!doc.is_discarded()) gm::SoundRecipe::Parse(doc, recipe, error);
        break;
    }
    case 's':
        WriteOnly(root / "scenes" / "Doc.json", text);
        gm::ContentLoader::Validate();
        break;
    case 'f':
        WriteTemplates(text);
        gm::ContentLoader::Validate();
        break;
    default:
        WriteOnly(root / "resources" / "Fuzz" / "Doc.json", text);
        gm::ContentLoader::Validate();
        break;
    }
    return 0;
}
