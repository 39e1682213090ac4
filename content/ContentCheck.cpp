/*
 * Checks a content pack against the list of requirements and gathers the faults as problems,
 * carrying on after a bad file. Plain files come first, then skeletons, then the catalogue, and
 * the order matters: reading the pet skeleton stores the skin names that the catalogue's levels
 * are compared with. At full depth the pictures are decoded beforehand on several threads and
 * later looked up by path; at quick depth pictures and sounds are judged by their headers and
 * fonts just by being readable. Reader messages lose their leading path before they are reported,
 * and a standard exception that ends the check becomes a problem of the pack itself.
 */
#include "content/ContentCheck.h"

#include "content/ContentRequirements.h"

#include "backend/sdl/SdlDecode.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystemConfig.h"
#include "engine/scene/ParticleSystemTexture.h"
#include "engine/services/AudioFileInfo.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlistReader.h"

#include "spine/Animation.h"
#include "spine/Atlas.h"
#include "spine/AtlasAttachmentLoader.h"
#include "spine/Attachment.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/UntexturedAttachmentLoader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace content {
namespace {

// Every file is read by the reader the game reads it with (the engine's file, property-list, particle and
// sound readers, the skeletal runtime's atlas and skeleton readers, the SDL backend's picture, sound and
// font decoders), so what passes here loads in the game and what the game would refuse is named here.

namespace fs = std::filesystem;
using stage::Value;
using stage::ValueMap;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A reader's message without the full path it starts with: the problem already names the file.
std::string withoutPath(std::string message, const std::string& fullPath) {
    // The longer prefix is tried first so the space goes too: "a/b.png: bad" becomes "bad". A
    // message that does not start with the path is returned whole.
    for (const std::string& prefix : {fullPath + ": ", fullPath + ":"})
        if (message.rfind(prefix, 0) == 0) return message.substr(prefix.size());
    return message;
}

// Engine readers that log instead of answering: what they log while `read` runs, in one line.
template <class Read> bool capturingErrors(Read read, std::string& errors) {
    // The sink is exchanged for the length of the call and the previous one put back before
    // returning, since the lambda refers to `caught` on this stack. Two errors come out as "first;
    // second", and lines of other levels are dropped meanwhile. `errors` is overwritten on success
    // too.
    std::string caught;
    stage::LogSink previous = stage::setLogSink([&](stage::LogLevel level, const std::string& line) {
        if (level == stage::LogLevel::Error) caught += (caught.empty() ? "" : "; ") + line;
    });
    const bool ok = read();
    stage::setLogSink(previous);
    errors = caught;
    return ok;
}

// Binds regions like the game's loader; a region the atlas lacks is noted and stood in for without a
// texture, so that one missing region does not hide every other fault of the skeleton.
class NotingAttachmentLoader : public spine::AttachmentLoader {
  public:
    // A null atlas leaves `textured_` unset, so every attachment takes the untextured route.
    explicit NotingAttachmentLoader(const spine::Atlas* atlas) {
        if (atlas) textured_ = std::make_unique<spine::AtlasAttachmentLoader>(*atlas);
    }
    std::shared_ptr<spine::RegionAttachment> newRegionAttachment(spine::Skin& skin, const std::string& name,
                                                                 const std::string& path, spine::Sequence* sequence,
                                                                 std::string* error) override {
        // The game's own route goes first and its result is used when there is one. Otherwise the
        // refusal is noted and an untextured attachment returned, so the reader goes on to the
        // rest of the skeleton.
        if (textured_)
            if (auto a = textured_->newRegionAttachment(skin, name, path, sequence, error)) return a;
        note(error);
        return untextured_.newRegionAttachment(skin, name, path, sequence, error);
    }
    std::shared_ptr<spine::MeshAttachment> newMeshAttachment(spine::Skin& skin, const std::string& name,
                                                             const std::string& path, spine::Sequence* sequence,
                                                             std::string* error) override {
        // Meshes take the same two steps as regions, so both kinds end up in the one `missing`
        // list.
        if (textured_)
            if (auto a = textured_->newMeshAttachment(skin, name, path, sequence, error)) return a;
        note(error);
        return untextured_.newMeshAttachment(skin, name, path, sequence, error);
    }
    /// What the game's loader refused, in file order ("atlas has no region 'x'").
    std::vector<std::string> missing;

  private:
    // Must run before the untextured loader is asked: clearing the message keeps the first refusal
    // from being taken for the outcome of the second try. Without an atlas nothing is collected,
    // because the unreadable atlas has been reported once and would otherwise be blamed again for
    // each attachment.
    void note(std::string* error) {
        if (!error) return;
        if (textured_ && !error->empty()) missing.push_back(*error);
        error->clear();
    }
    std::unique_ptr<spine::AtlasAttachmentLoader> textured_;
    spine::UntexturedAttachmentLoader untextured_;
};

// Holds the state of one check: the problems so far, the decoded pictures, the pet's skins and the
// SDL decoders. Methods named `...Problem` return the reason, empty when all is well, while the
// `check...` methods add to the list themselves.
class Checker {
  public:
    Checker(std::string dir, CheckDepth depth) : dir_(std::move(dir)), quick_(depth == CheckDepth::Quick) {}

    std::vector<ContentProblem> run() {
        // Has to precede the checks, which look their pictures up in the results instead of
        // decoding them again.
        if (!quick_) decodePicturesAhead();
        const ContentRequirements& req = contentRequirements();
        for (const std::string& f : req.files) checkFile(f);
        for (const SkeletonRequirement& s : req.skeletons) checkSkeleton(s);
        checkCatalogue(req.catalogue);
        // A member is not moved out by a plain return, hence the explicit move. It empties the
        // list, so a Checker is meant for a single run.
        return std::move(problems_);
    }

  private:
    void add(const std::string& file, const std::string& reason) { problems_.push_back({file, reason}); }
    std::string full(const std::string& rel) const { return dir_ + "/" + rel; }
    // Follows links and answers false for a folder or when the file system reports an error, so
    // callers treat these like an absent file.
    bool exists(const std::string& rel) const {
        std::error_code ec;
        return fs::is_regular_file(full(rel), ec);
    }
    // The file's bytes through the engine's reader, or the problem reported.
    bool read(const std::string& rel, std::string& bytes) {
        std::error_code ec;
        // Looks at the link itself and not its target: a link that leads nowhere is not called
        // "missing" here but goes on to the reader, whose own message is reported.
        if (!fs::exists(fs::symlink_status(full(rel), ec)) || ec) {
            add(rel, "missing");
            return false;
        }
        std::string error;
        if (!stage::FileUtils::readFile(full(rel), bytes, &error)) {
            add(rel, withoutPath(error, full(rel)));
            return false;
        }
        return true;
    }

    void checkFile(const std::string& rel) {
        std::string bytes;
        // `read` has already reported its problem, so returning here keeps one file from being
        // named twice.
        if (!read(rel, bytes)) return;
        const std::string ext = fs::path(rel).extension().string();
        std::string why;
        // The extension, compared exactly, picks the test. Files of other kinds, such as .json,
        // pass once their bytes can be read.
        if (ext == ".png") why = pictureProblem(full(rel), false);
        else if (ext == ".mp3") why = soundProblem(full(rel), bytes);
        else if (ext == ".ttf" || ext == ".otf") why = fontProblem(full(rel));
        else if (ext == ".vsh" || ext == ".fsh")
            why = bytes.find("main") == std::string::npos ? "not a shader (no main function)" : "";
        else if (ext == ".plist") why = particleProblem(rel, bytes);
        if (!why.empty()) add(rel, why);
    }

    // The outcome of one decode, written by a worker thread and read back in pictureProblem after
    // the threads have ended.
    struct Picture {
        bool ok = false;
        int width = 0, height = 0;
        std::string error;
    };

    // Decoding is most of the check's time: every picture of the pack is decoded up front, on a few threads.
    void decodePicturesAhead() {
        std::vector<std::string> paths;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().extension() == ".png" && it->is_regular_file(ec)) paths.push_back(it->path().string());
        // Gets its full size before a thread starts. Each worker then writes just the element
        // whose index it drew, so no lock is needed; growing the vector while they run would move
        // the elements under them.
        std::vector<Picture> results(paths.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // The atomic increment hands out each index once, so a thread with small pictures
            // simply takes more of them. A thread stops at the first index past the end.
            for (std::size_t i; (i = next++) < paths.size();) {
                Picture& p = results[i];
                p.ok = stage::SdlDecoders::checkPicture(paths[i], p.width, p.height, &p.error);
            }
        };
        std::vector<std::thread> threads;
        // The hardware count may be 0 when unknown, which the clamp lifts to 1. The calling thread
        // works as well, so the loop starts at 1: a count of 4 starts 3 threads.
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned t = 1; t < count; ++t)
            threads.emplace_back([&] {
                work();
                stage::SdlDecoders::threadDone();
            });
        work();
        // All threads must be joined before their results are read, and the map is filled by this
        // thread alone. Its keys are spelled as the folder walk gives them; a pack folder passed
        // with a trailing slash makes `full` spell them differently, and those pictures are then
        // decoded when asked for.
        for (std::thread& t : threads) t.join();
        for (std::size_t i = 0; i < paths.size(); ++i) pictures_[paths[i]] = std::move(results[i]);
    }

    // A PNG's size from its header, without decoding it.
    static bool pngSize(const std::string& path, int& w, int& h, std::string& error) {
        // The 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of "IHDR", then
        // the width at 16 and the height at 20.
        unsigned char head[24] = {};
        std::FILE* f = std::fopen(path.c_str(), "rb");
        const std::size_t got = f ? std::fread(head, 1, sizeof head, f) : 0;
        if (f) std::fclose(f);
        static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        // A file that cannot be opened counts as 0 bytes read, so it gets the same answer as one
        // that is too short.
        if (got < sizeof head || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
            error = "not a PNG file";
            return false;
        }
        // PNG numbers have their highest byte first: 00 00 01 00 is 256. Masking the top bit keeps
        // the int from turning negative, so 80 00 00 00 becomes 0 and is refused below.
        auto be32 = [&](int at) {
            return static_cast<int>((uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
                                     uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3])) &
                                    0x7fffffffu);
        };
        w = be32(16);
        h = be32(20);
        if (w <= 0 || h <= 0) {
            error = "a PNG header with no size";
            return false;
        }
        return true;
    }

    // Premultiplied atlas pages load through the engine's PNG decoder, everything else through SDL_image.
    std::string pictureProblem(const std::string& path, bool premultiplied, int* width = nullptr,
                               int* height = nullptr) {
        int w = 0, h = 0;
        std::string error;
        bool ok;
        // Quick depth reads the header for both kinds of picture, so `premultiplied` makes a
        // difference only at full depth.
        if (quick_) {
            ok = pngSize(path, w, h, error);
        } else if (premultiplied) {
            stage::Image image;
            // This loader tells its reasons through the log, so they are caught there. The size is
            // read even after a failure, but the return below comes before it is handed on.
            ok = capturingErrors([&] { return image.loadPngFile(path); }, error);
            w = image.getWidth();
            h = image.getHeight();
        } else {
            // Normally decoded beforehand. A picture the folder walk did not record under this
            // spelling is decoded on the spot, with the same decoder.
            if (const auto known = pictures_.find(path); known != pictures_.end()) {
                ok = known->second.ok;
                w = known->second.width;
                h = known->second.height;
                error = known->second.error;
            } else {
                ok = stage::SdlDecoders::checkPicture(path, w, h, &error);
            }
        }
        if (!ok) return "cannot be decoded as a picture (" + withoutPath(error, path) + ")";
        // The size is written only on success, and callers that do not need it leave the pointers
        // null.
        if (width) *width = w;
        if (height) *height = h;
        return "";
    }

    // The headless game times sounds by their headers; the windowed game decodes them whole.
    std::string soundProblem(const std::string& path, const std::string& bytes) {
        std::string error;
        // Works on the bytes already read by checkFile, so a bad header is found without decoding,
        // at both depths.
        const auto info = stage::AudioFileInfo::probe(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                      &error);
        if (!info) return bytes.empty() ? "empty sound file" : "not a playable sound (" + error + ")";
        if (quick_) return "";
        // Without a working mixer the header test is all there is, and the sound passes on it. The
        // flag keeps the warning to one per run, however many sounds follow.
        if (!decoders_.canDecodeSounds()) {
            if (!mixerReported_)
                stage::logWarning("content check: sounds read by their headers only: %s",
                                  decoders_.mixerError().c_str());
            mixerReported_ = true;
            return "";
        }
        // The decoded length is held against the header's: 10 s announced must give at least 9 s.
        // Sounds announced at 0.1 s or less are spared, since small differences weigh too much
        // there.
        const std::optional<double> seconds = decoders_.decodeSound(path, &error);
        if (!seconds) return "cannot be decoded as a sound (" + error + ")";
        // A file cut short still decodes, to less than its header announces.
        if (info->seconds() > 0.1 && *seconds < info->seconds() * 0.9)
            return "truncated: decodes to " + stage::format("%.2f", *seconds) + " s of the " +
                   stage::format("%.2f", info->seconds()) + " s its header announces";
        return "";
    }

    std::string fontProblem(const std::string& path) {
        if (quick_) return "";
        std::string error;
        return decoders_.checkFont(path, &error) ? "" : "cannot be opened as a font (" + error + ")";
    }

    std::string particleProblem(const std::string& rel, const std::string& text) {
        std::string error;
        // Three steps with a message each: the text must parse, its root must be a dictionary, and
        // the engine must accept that as a particle configuration.
        const std::optional<Value> root = stage::PlistReader::parse(text, &error);
        if (!root) return "not a property list (" + error + ")";
        if (root->getType() != Value::Type::Map) return "not a particle effect (the root is not a dictionary)";
        const auto config = stage::ParticleSystemConfig::fromValueMap(root->asValueMap(), rel, &error);
        if (!config) return "not a particle effect (" + withoutPath(error, rel) + ")";
        // Where the game looks for the picture: beside the file, by the name given or by its base name.
        const fs::path folder = fs::path(rel).parent_path();
        if (!config->textureFileName.empty()) {
            std::string texRel;
            // The first hit wins, as a filled `texRel` blocks the second try. For "res/fx/a.plist"
            // naming "img/dot.png", res/fx/img/dot.png is tried, then res/fx/dot.png.
            for (const fs::path& name :
                 {fs::path(config->textureFileName), fs::path(config->textureFileName).filename()})
                if (texRel.empty() && stage::FileUtils::isSafeRelativePath(name.string()) &&
                    exists((folder / name).string()))
                    texRel = (folder / name).string();
            // A picture file that is found settles the matter, good or bad; embedded data is not
            // consulted after it.
            if (!texRel.empty()) {
                const std::string why = pictureProblem(full(texRel), false);
                return why.empty() ? "" : "particle texture " + inQuotes(config->textureFileName) + " " + why;
            }
            // A named picture that is not there is still no fault when the file carries the image
            // inside; that copy is decoded further down.
            if (config->textureImageData.empty())
                return "particle texture " + inQuotes(config->textureFileName) + " is missing";
        }
        if (config->textureImageData.empty()) return "particle effect has no texture";
        stage::Image image;
        if (!stage::ParticleSystemTexture::decode(config->textureImageData, rel, image, &error))
            return "the embedded particle texture cannot be decoded (" + withoutPath(error, rel) + ")";
        return "";
    }

    void checkSkeleton(const SkeletonRequirement& req) {
        const std::string jsonRel = req.path + ".json", atlasRel = req.path + ".atlas";
        // Comes first because the skeleton's attachments are bound to its regions. A null atlas
        // does not end the check: the skeleton is then read without textures and its bones, slots
        // and animations are still examined.
        std::unique_ptr<spine::Atlas> atlas = checkAtlas(atlasRel);
        std::string text;
        if (!read(jsonRel, text)) return;
        NotingAttachmentLoader loader(atlas.get());
        spine::SkeletonJson reader(loader);
        std::unique_ptr<spine::SkeletonData> data = reader.readData(text, jsonRel);
        if (!data)
            return add(jsonRel, "not a skeleton the game can read (" + withoutPath(reader.error(), jsonRel) + ")");
        // `missing` fills up while readData runs. The count and the first name go into a single
        // problem, since a cut-off atlas can lack a great many regions at once.
        if (!loader.missing.empty())
            add(atlasRel, std::to_string(loader.missing.size()) + " region(s) the skeleton uses are missing (first: " +
                              withoutPath(loader.missing.front(), "") + "); the atlas may be truncated");
        checkSkeletonData(req, jsonRel, *data);
    }

    // The atlas through the runtime's reader, then its pages as the game would load them. Null when the
    // atlas itself cannot be read (reported).
    std::unique_ptr<spine::Atlas> checkAtlas(const std::string& atlasRel) {
        std::string text;
        if (!read(atlasRel, text)) return nullptr;
        std::string error;
        const std::string folder = fs::path(atlasRel).parent_path().string();
        std::unique_ptr<spine::Atlas> atlas = spine::Atlas::parse(text, folder, nullptr, &error, atlasRel);
        if (!atlas) {
            std::string why = withoutPath(error, atlasRel);
            if (!why.empty() && std::isdigit(static_cast<unsigned char>(why[0]))) why = "line " + why;
            add(atlasRel, "malformed atlas, " + why);
            return nullptr;
        }
        // A faulty page is reported and the next one looked at. The atlas is returned all the
        // same, as its regions are enough to check the skeleton against.
        for (const auto& page : atlas->pages()) {
            const std::string& pageRel = page->texturePath;
            if (!exists(pageRel)) {
                add(pageRel, "missing (atlas page of " + atlasRel + ")");
                continue;
            }
            int w = 0, h = 0;
            if (std::string why = pictureProblem(full(pageRel), page->pma, &w, &h); !why.empty()) {
                add(pageRel, why);
                continue;
            }
            // Compared only when the atlas states a size. On a mismatch the regions are skipped
            // too, because their coordinates belong to a picture of another size.
            if (page->width > 0 && (w != page->width || h != page->height)) {
                add(pageRel, "is " + std::to_string(w) + "x" + std::to_string(h) + " but " + atlasRel + " says " +
                                 std::to_string(page->width) + "x" + std::to_string(page->height));
                continue;
            }
            const int pw = page->width > 0 ? page->width : w, ph = page->height > 0 ? page->height : h;
            for (const auto& r : atlas->regions()) {
                if (r->page != page.get()) continue;
                // A region stored on its side takes up the page with its sides exchanged: 100x40
                // at 90 degrees covers 40x100.
                const bool sideways = r->degrees == 90 || r->degrees == 270;
                const int rw = sideways ? r->height : r->width, rh = sideways ? r->width : r->height;
                // Touching the edge is allowed: x = 200 and a width of 56 fit a 256 page. The
                // first region outside ends the search on this page, so a wrong page yields one
                // problem rather than one per region.
                if (r->x < 0 || r->y < 0 || r->x + rw > pw || r->y + rh > ph) {
                    add(atlasRel, "malformed atlas, region " + inQuotes(r->name) + " lies outside its " +
                                      std::to_string(pw) + "x" + std::to_string(ph) + " page " + page->name);
                    break;
                }
            }
        }
        return atlas;
    }

    void checkSkeletonData(const SkeletonRequirement& req, const std::string& jsonRel,
                           const spine::SkeletonData& data) {
        // Remembers the pet's skins for checkCatalogue. The set is created even if the skeleton
        // has no skin; it stays unset when the skeleton could not be read, and the pets of the
        // levels are then not compared.
        if (req.path == contentRequirements().catalogue.petSkeleton) {
            petSkins_.emplace();
            for (const auto& skin : data.skins) petSkins_->insert(skin->name());
        }
        for (const std::string& b : req.bones)
            if (!data.findBone(b)) add(jsonRel, "bone " + inQuotes(b) + " is missing");
        std::set<std::string> missingSlots;
        // The required slots may name one slot several times; the insert succeeds once, so its
        // absence is reported once.
        for (const std::string& s : req.slots)
            if (!data.findSlot(s) && missingSlots.insert(s).second) add(jsonRel, "slot " + inQuotes(s) + " is missing");
        for (const std::string& s : req.skins)
            if (!data.findSkin(s)) add(jsonRel, "skin " + inQuotes(s) + " is missing");

        // An attachment key is there when the default skin has it, or every other skin does.
        auto attachments = [&](int slot, const std::string& key) {
            // Returns the attachments themselves, not just yes or no, because their names are
            // tested afterwards. A hit in the default skin is enough and the other skins are not
            // asked.
            std::vector<const spine::Attachment*> found;
            if (data.defaultSkin)
                if (const spine::Attachment* a = data.defaultSkin->getAttachment(slot, key)) found.push_back(a);
            if (!found.empty()) return found;
            bool everySkin = false;
            for (const auto& skin : data.skins) {
                if (skin.get() == data.defaultSkin) continue;
                const spine::Attachment* a = skin->getAttachment(slot, key);
                // One skin without the key makes the whole answer empty, as the attachment would
                // vanish whenever that skin is worn.
                if (!a) return std::vector<const spine::Attachment*>{};
                found.push_back(a);
                everySkin = true;
            }
            return everySkin ? found : std::vector<const spine::Attachment*>{};
        };
        for (const SlotAttachment& a : req.attachments) {
            const spine::SlotData* slot = data.findSlot(a.slot);
            if (!slot) continue; // the missing slot is reported already
            const auto found = attachments(slot->index, a.attachment);
            if (found.empty()) {
                add(jsonRel, "slot " + inQuotes(a.slot) + " has no attachment " + inQuotes(a.attachment));
                continue;
            }
            // The scripts recognise a complaint by its attachment's name holding the base name.
            std::set<std::string> names;
            // Skins often share a name for the same key; the set tests and reports each distinct
            // name once.
            for (const spine::Attachment* att : found) names.insert(att->name());
            for (const std::string& name : names) {
                // A plain search with exact case. For the base "Thorn", "Thorn2" holds it and
                // "thorn" does not; which of the two is a fault depends on the rule, and other
                // rules ask nothing of the name.
                const bool holds = name.find(a.base) != std::string::npos;
                if (a.rule == SlotAttachment::Name::HoldsBase && !holds)
                    add(jsonRel, "attachment " + inQuotes(a.attachment) + " of slot " + inQuotes(a.slot) +
                                     " is named " + inQuotes(name) + ", which does not hold " + inQuotes(a.base) +
                                     " (the tools would not find it)");
                if (a.rule == SlotAttachment::Name::LacksBase && holds)
                    add(jsonRel, "attachment " + inQuotes(a.attachment) + " of slot " + inQuotes(a.slot) +
                                     " is named " + inQuotes(name) + ", which holds " + inQuotes(a.base) +
                                     " (the tool would treat it again)");
            }
        }
        for (const std::string& a : req.animations)
            if (!data.findAnimation(a)) add(jsonRel, "animation " + inQuotes(a) + " is missing");
        if (req.eventsAreSounds) {
            for (const auto& event : data.events) {
                // The limit of 116 follows from the buffer: 11 characters of "res/Sounds/", 116 of
                // name, 4 of ".mp3" and the closing zero make 132.
                const std::string& e = event->name;
                // The game builds "res/Sounds/<event>.mp3" in a 132-byte buffer.
                if (e.size() > 116)
                    add(jsonRel,
                        "event " + inQuotes(e.substr(0, 24) + "...") + " has a name longer than 116 characters");
                else if (!exists("res/Sounds/" + e + ".mp3"))
                    add(jsonRel, "event " + inQuotes(e) + " names no sound (res/Sounds/" + e + ".mp3 is missing)");
            }
        }
    }

    // Null stands both for an absent key and for a value that is not a dictionary. The pointer
    // leads into `map`, so the parsed root must outlive it.
    static const ValueMap* mapAt(const ValueMap& map, const std::string& key) {
        const auto it = map.find(key);
        return it == map.end() || it->second.getType() != Value::Type::Map ? nullptr : &it->second.asValueMap();
    }

    void checkCatalogue(const CatalogueRequirement& c) {
        std::string text;
        if (!read(c.path, text)) return;
        std::string error;
        const std::optional<Value> root = stage::PlistReader::parse(text, &error);
        if (!root) return add(c.path, "not a property list (" + error + ")");
        if (root->getType() != Value::Type::Map) return add(c.path, "a property list whose root is not a dictionary");
        std::set<std::string> vehiclesChecked, soundsReported; // each named once, at its first level
        // Buildings and levels are numbered from 1 up to and including the count. An absent
        // building is reported once, without its levels.
        for (int b = 1; b <= c.buildings; ++b) {
            const std::string bKey = numbered("Building", b);
            const ValueMap* building = mapAt(root->asValueMap(), bKey);
            if (!building) {
                add(c.path, bKey + " is missing");
                continue;
            }
            for (int l = 1; l <= c.levelsPerBuilding; ++l) {
                const std::string lKey = numbered("Level", l), where = bKey + "/" + lKey;
                const ValueMap* level = mapAt(*building, lKey);
                if (!level) {
                    add(c.path, where + " is missing");
                    continue;
                }
                // Holds just the keys that were present as strings. The tests below ask for a key
                // with `count` first, so a value already reported as missing does not cause a
                // second problem.
                std::map<std::string, std::string> v;
                for (const std::string& key : c.levelKeys) {
                    const auto it = level->find(key);
                    if (it == level->end() || it->second.getType() != Value::Type::String)
                        add(c.path, where + ": " + inQuotes(key) + " is missing or not a string");
                    else v[key] = it->second.asString();
                }
                // Needs the pet skeleton to have been read earlier in the run; with `petSkins_`
                // unset the test is left out rather than failing for every level.
                if (v.count("Pet") && petSkins_ && !petSkins_->count(v["Pet"]))
                    add(c.path, where + ": pet " + inQuotes(v["Pet"]) + " is not a skin of " + c.petSkeleton + ".json");
                // The insert stands last in the condition, so only absent sounds enter the set and
                // the first level that uses one gets the report.
                if (v.count("HappySound") && !exists(c.happySoundFolder + v["HappySound"]) &&
                    soundsReported.insert(v["HappySound"]).second)
                    add(c.path, where + ": happy sound " + c.happySoundFolder + v["HappySound"] + " is missing");
                if (v.count("Tools")) checkTools(c, where, v["Tools"]);
                // Here the insert comes before the check, so a vehicle shared by several levels is
                // read a single time, whether it turns out good or bad.
                if (v.count("Vehicle") && vehiclesChecked.insert(v["Vehicle"]).second) {
                    // Existence is tested first so that a vehicle lacking both files makes one
                    // problem. The skeleton check then gets empty lists, which leaves the atlas,
                    // its pages and the readability of the skeleton.
                    const std::string path = c.vehicleFolder + v["Vehicle"];
                    if (!exists(path + ".json") || !exists(path + ".atlas"))
                        add(c.path, where + ": vehicle " + path + " (.json and .atlas) is missing");
                    else checkSkeleton({path, {}, {}, {}, {}, {}, false});
                }
            }
        }
    }

    void checkTools(const CatalogueRequirement& c, const std::string& where, const std::string& tools) {
        // The codes follow one another without separators, so the loop has no step of its own: `i`
        // moves on by the length of the code found, or by 1 past an unknown character. Codes in
        // the list must therefore not be empty.
        for (size_t i = 0; i < tools.size();) {
            bool known = false;
            // A two-character code matches wherever it stands, but a shorter one is refused at an
            // 'm', which is kept for the start of a longer code. With the codes "a" and "mb",
            // "amb" reads as both, while in "ma" the 'm' is reported and the 'a' accepted.
            for (const std::string& code : c.complaintCodes)
                if (tools.compare(i, code.size(), code) == 0 && (code.size() == 2 || tools[i] != 'm')) {
                    i += code.size();
                    known = true;
                    break;
                }
            if (!known) {
                // Names only the one character, and reading resumes right behind it, so the codes
                // after a wrong one are still checked.
                add(c.path, where + ": \"Tools\" holds unknown complaint code " + inQuotes(tools.substr(i, 1)));
                ++i;
            }
        }
    }

    std::string dir_;
    std::vector<ContentProblem> problems_;
    std::optional<std::set<std::string>> petSkins_; // set once the pet skeleton has been read
    bool quick_ = false;
    stage::SdlDecoders decoders_;
    std::map<std::string, Picture> pictures_; // by full path
    // Set after the first sound that could not be decoded for want of a mixer.
    bool mixerReported_ = false;
};

} // namespace

std::vector<ContentProblem> checkContent(const std::string& packDir, CheckDepth depth) {
    // The caller gets a list in any case: an exception derived from std::exception turns into one
    // problem under the pack's folder, in place of those found up to then.
    try {
        return Checker(packDir, depth).run();
    } catch (const std::exception& e) {
        return {{packDir, std::string("the check stopped: ") + e.what()}};
    }
}

// Gives one line such as "res/a.png: missing".
std::string formatProblem(const ContentProblem& p) { return p.file + ": " + p.reason; }

} // namespace content
