/*
 * Builds the level table from fixed lists of pets, vehicles and complaint codes, and registers a
 * job that writes it as an XML property list. levels() combines the lists on its first call and
 * keeps the result; the job walks that table building by building. The lists are picked from by
 * position, so reordering or extending them changes which pet and vehicle a level gets.
 */
#include "content/Catalogue.h"

#include "content/ContentRequirements.h"
#include "content/PackWriter.h"
#include "content/PngFile.h"

namespace content {

const std::vector<PetKind>& petKinds() {
    static const std::vector<PetKind> kinds = {
        {"Puppy", 0xc98b55, 0xf4dcc0, 0x8a5a35, Ears::Floppy, "puppy.mp3", 520},
        {"Kitty", 0xf3a24b, 0xfde3c4, 0xf7b7c0, Ears::Pointy, "kitty.mp3", 880},
        {"Bunny", 0xf3eef2, 0xffffff, 0xf7b7c8, Ears::Long, "bunny.mp3", 1040},
        {"Bear", 0xa0704a, 0xe2c29b, 0x7a5234, Ears::Round, "bear.mp3", 300},
        {"Panda", 0xf5f5f5, 0xffffff, 0x303036, Ears::Round, "panda.mp3", 400},
        {"Fox", 0xe8733a, 0xfff1e0, 0x5a3a2a, Ears::Pointy, "fox.mp3", 700},
        {"Piggy", 0xf7a8b8, 0xfcd2da, 0xe98aa0, Ears::Floppy, "piggy.mp3", 350},
        {"Mouse", 0xb8b8c8, 0xe8e8f0, 0xf4b6c2, Ears::Big, "mouse.mp3", 1300},
    };
    return kinds;
}

const std::vector<std::string>& vehicleNames() {
    static const std::vector<std::string> names = {"Ambulance", "IceCreamVan", "PetBus"};
    return names;
}

const std::vector<std::vector<LevelEntry>>& levels() {
    // Few complaints early in a building, many late; together they use every code, and the last level of
    // the second building leaves "Tools" empty for the default set.
    static const std::vector<std::vector<std::string>> tools = {
        {"E", "TS", "HP", "RIA", "CBQ", "DFG", "JKL", "Em1T", "SHm4P", "XRIC", "ABm2QD", "FGJm3K", "LEm5TSH",
         "RPIm6CBA", "QDFGJKLX"},
        {"Tm1", "ESX", "HDm3", "PRm4Q", "IBAm5", "CFGm6", "JKLE", "TSHRm2", "PICBm1A", "QDFGm3X", "JKLETm4S",
         "HRPIm5CB", "AQDFm6GJK", "LETSHRPIm1m2X", ""},
    };
    // Runs once, on the first call; later calls return a reference to the same table.
    static const std::vector<std::vector<LevelEntry>> table = [] {
        std::vector<std::vector<LevelEntry>> out;
        const auto& pets = petKinds();
        const auto& vehicles = vehicleNames();
        for (size_t b = 0; b < tools.size(); ++b) {
            std::vector<LevelEntry> building;
            for (size_t l = 0; l < tools[b].size(); ++l) {
                // The pets repeat after eight levels, and each building starts three further on.
                // Building 2, Level 1 has b = 1 and l = 0, giving index 3, the Bear; its Level 6
                // wraps round to index 0, the Puppy.
                const PetKind& pet = pets[(l + b * 3) % pets.size()];
                // Filled by position in the order pet, tools, happySound, vehicle. All four are
                // strings, so a swapped pair would still compile.
                building.push_back({pet.name, tools[b][l], pet.happySound, vehicles[(l + b) % vehicles.size()]});
            }
            out.push_back(building);
        }
        return out;
    }();
    return table;
}

// Works character by character, so the ampersands it inserts are not escaped again. Quotes stay as
// they are, which is fine for element text but not for attribute values.
static std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void addCatalogueJobs(PackWriter& pack) {
    // The job holds a reference to pack, which must therefore still exist when the job runs.
    pack.add("catalogue", [&pack] {
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                        "<plist version=\"1.0\">\n<dict>\n";
        const auto& all = levels();
        for (size_t b = 0; b < all.size(); ++b) {
            x += "\t<key>Building" + std::to_string(b + 1) + "</key>\n\t<dict>\n";
            for (size_t l = 0; l < all[b].size(); ++l) {
                const LevelEntry& e = all[b][l];
                x += "\t\t<key>Level" + std::to_string(l + 1) + "</key>\n\t\t<dict>\n";
                // Points at the strings in the static table instead of copying them. The array
                // order is the order of the keys in the output.
                const std::pair<const char*, const std::string*> keys[] = {
                    {"HappySound", &e.happySound}, {"Pet", &e.pet}, {"Tools", &e.tools}, {"Vehicle", &e.vehicle}};
                for (const auto& [k, v] : keys)
                    x += std::string("\t\t\t<key>") + k + "</key>\n\t\t\t<string>" + escapeXml(*v) + "</string>\n";
                x += "\t\t</dict>\n";
            }
            x += "\t</dict>\n";
        }
        x += "</dict>\n</plist>\n";
        // The result of the write becomes the result of the job.
        return writeFile(pack.path(contentRequirements().catalogue.path), x);
    });
}

} // namespace content
