// Looks: reading a look's modifiers and handing it to the drawing of its
// kind (each kind's drawing is in a Looks_*.cpp file; Looks.h has the decisions).
#include "Looks.h"

#include <cstdlib>
#include <map>

namespace standins {
namespace looks {

Mods readMods(const engine::StandInLook& look) {
    Mods m;
    for (const auto& s : look.modifiers) {
        Rgba c;
        if (namedColour(s, c)) {
            m.hasColour = true;
            m.colour = c;
        } else if (s == "pressed") {
            m.pressed = true;
        } else if (s == "off") {
            m.off = true;
        } else if (s == "enemy") {
            m.enemy = true;
        } else if (s == "left" || s == "right" || s == "up" || s == "down") {
            m.direction = s;
        } else if (s != "player") {
            m.numbers.push_back(std::atoi(s.c_str()));
        }
    }
    return m;
}

}  // namespace looks

using namespace looks;

namespace {

using Draw = void (*)(Painter&, const Mods&);
const std::map<std::string, Draw>& plainLooks() {
    static const std::map<std::string, Draw> looks = {
        {"bar", bar},         {"water", water},   {"bank", bank},   {"tree", tree},     {"rock", rock},
        {"house", house},     {"flower", flower}, {"star", seaStar}, {"mine", mine},    {"flag", flag},
        {"coin", coin},       {"diamond", diamond}, {"dimmer", dimmer}, {"mask", mask}, {"ring", ring},
        {"burst", burst},     {"splash", splash}, {"hand", hand},   {"arrow", arrow},   {"lock", lock},
        {"gull", gull},       {"people", people}, {"ladder", ladder}, {"vine", vine},   {"bunting", bunting},
        {"light", light},     {"bottle", bottle}, {"fire", fire},   {"shield", shield}, {"heart", heart},
        {"bullet", bullet},   {"deck", deck},     {"dial", dial},   {"slash", slash}, {"sparkle", sparkle},
        {"sweep", sweep},     {"spray", spray},
        {"boat", [](Painter& p, const Mods& m) { boatHull(p, m, 1.0f); }},
        {"rays", rays},       {"tick", tick},     {"chest", chest}, {"jewels", jewels},
    };
    return looks;
}
}  // namespace

bool namedColour(const std::string& name, Rgba& out) {
    for (const auto& c : looks::kPalette)
        if (name == c.name) {
            out = c.colour;
            return true;
        }
    return false;
}

void drawLook(Painter& p, const engine::StandInLook& look, const std::string& name) {
    if (p.width() <= 0 || p.height() <= 0) return;
    const Mods m = readMods(look);
    const std::string& k = look.kind;
    if (k.empty() || k == "outline") return outline(p, name);
    if (k == "button") return button(p, look.text, m);
    if (k == "icon") return icon(p, look.text, m);
    if (k == "label") return label(p, look.text, m);
    if (k == "panel") return panel(p, look.text, m);
    if (k == "tag") return tag(p, look.text, m);
    if (k == "chain") return chain(p, look.text, m);
    if (k == "sign") return sign(p, look.text, m);
    if (k == "backdrop") return backdrop(p, look.text, m);
    if (k == "charmap") return charmap(p, look.text, m);
    if (k == "gauge") return gauge(p, look.text, m);
    if (k == "pad") return pad(p, look.text, m);
    if (k == "foe") return foe(p, look.text, m);
    if (k == "digits") return digits(p, look.text, m);
    if (k == "stagemap") return stageMap(p, look.text, m);
    if (k == "signdays") return signDays(p, look.text, m);
    if (k == "track") return track(p, look.text, m);
    auto it = plainLooks().find(k);
    if (it != plainLooks().end()) return it->second(p, m);
    outline(p, name);
}

}  // namespace standins
