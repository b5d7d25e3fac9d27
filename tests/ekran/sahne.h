#pragma once

// The scenes of the screenshot tool. Each file of tests/ekran registers its scenes at load time:
//
//     const bool kayitli = ekran::kaydet("dugme_birincil", [](const ekran::Ortam&) {
//         return std::make_unique<bilesenler::Dugme>(...);
//     });
//
// The tool renders every scene once per token set and language; a scene's widget is shown, given a moment to lay
// itself out, grabbed and saved as "<scene>-<acik|koyu>-<language>.png".

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace ormivast::ekran {

struct Ortam {
    bool koyu = false; // the dark token set is in force
    std::string dil;   // the language loaded: "en" or "tr"
};

using Kurucu = std::function<std::unique_ptr<QWidget>(const Ortam&)>;

// Registers a scene; returns true so that it can initialise a file-scope constant.
bool kaydet(std::string ad, Kurucu kur);

// Puts the token set and the language of `ortam` in force; the tool calls it before each round of scenes.
void ortami_kur(const Ortam& ortam);

} // namespace ormivast::ekran
