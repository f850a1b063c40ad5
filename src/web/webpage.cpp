#include "webpage.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <utility>

using emscripten::val;

namespace {

// The screen reader hears a line break as the pause it is; the live region
// shows nothing, so the form of the break is its only concern.
std::string withLineFeeds(const std::string &text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            lines += text[at];
    return lines;
}

// How long a new route stays in the live region: long enough for a screen
// reader to take it from there, however busy the machine; then the region is
// empty again, so that reading the page on from the last section does not
// meet the route a second time, as text of its own after the buttons.
constexpr double announcementLifetimeMs = 1000;

// A group is one stop of the keyboard: only the button it is entered at
// takes the focus from Tab, the others are reached with the arrows.
constexpr int stopTabIndex = 0;
constexpr int arrowsOnlyTabIndex = -1;

} // namespace

WebPage::WebPage()
    : document(val::global("document"))
{
    const auto byId = [this](const std::string &id) {
        return document.call<val>("getElementById", id);
    };
    windowArea = byId("tralmira").call<val>("querySelector", std::string(".window"));
    Text1 = byId("Text1(0)");
    for (RowIndex row = 0; row < routeCount; ++row) {
        const std::string index = "(" + std::to_string(row) + ")";
        for (auto [group, name] : {std::pair{&Option1, "Option1"}, std::pair{&Option2, "Option2"}}) {
            val input = byId(name + index);
            group->at(static_cast<std::size_t>(row)) = Button{input, input["nextElementSibling"]};
        }
    }
    announcement = windowArea.call<val>("querySelector", std::string("[aria-live]"));
    printout = windowArea.call<val>("querySelector", std::string(".printout"));
    for (const Route &route : routeTable())
        List1.emplace_back(route.fullRoute);
    // The box shows the task statement already; a text area keeps no CR.
    exactText = std::string(Design::taskStatement);

    updateTabStops();
    chooseLayout();
}

void WebPage::Form_Load()
{
    linkedSelection.Form_Load();
}

WebPage::ButtonGroup &WebPage::buttons(Design::Group group)
{
    return group == Design::Group::Roads ? Option1 : Option2;
}

WebPage::ClickProcedure WebPage::procedureOf(Design::Group group)
{
    return group == Design::Group::Roads ? &LinkedSelection::Option1_Click
                                         : &LinkedSelection::Option2_Click;
}

void WebPage::buttonChecked(Design::Group group, RowIndex row)
{
    nameTheGroups();
    runClickProcedure(procedureOf(group), row);
}

// Up and Down move to the neighbouring button of the group and choose it,
// from the first key on, as on the desktop; at the group's top and bottom
// they stay. Left and Right find no button beside a group's one column and
// do nothing, as on the desktop, where a browser of its own would move.
bool WebPage::arrowKey(Design::Group group, RowIndex row, const std::string &key)
{
    if (key == "ArrowLeft" || key == "ArrowRight")
        return true;
    const int step = key == "ArrowDown" ? 1 : key == "ArrowUp" ? -1 : 0;
    if (step == 0)
        return false;
    const int Route::*slot = Design::slotOf(group);
    const int wanted = routeAt(row).*slot + step;
    for (RowIndex neighbour = 0; neighbour < routeCount; ++neighbour) {
        if (routeAt(neighbour).*slot != wanted)
            continue;
        buttons(group).at(static_cast<std::size_t>(neighbour)).input.call<void>("focus");
        select(group, neighbour);
    }
    return true;
}

// The design's order of stops, the box, the road group and the section
// group, kept by the page itself: a browser's own handling of radio groups
// differs (Firefox skips a group whose first button is not a stop). Before
// the box and after the section group, the browser's own Tab leaves the
// page, so that the keyboard is never caught in it.
bool WebPage::tabKey(std::optional<Design::Group> from, bool backwards)
{
    using Design::Group;
    if (!from) {
        if (backwards)
            return false;
        focusStop(Group::Roads);
    } else if (*from == Group::Roads) {
        if (backwards)
            Text1.call<void>("focus");
        else
            focusStop(Group::Sections);
    } else {
        if (!backwards)
            return false;
        focusStop(Group::Roads);
    }
    return true;
}

void WebPage::focusStop(Design::Group group)
{
    const RowIndex row = tabStops.at(group == Design::Group::Roads ? 0 : 1);
    buttons(group).at(static_cast<std::size_t>(row)).input.call<void>("focus");
}

// Each caption where the design places it: the title's text on one line
// inside the label, each frame's caption above the frame's first row, each
// button's caption inside its row; give or take the rounding of fractional
// pixels. A caption in bold that a browser draws a few per cent wider than
// its row (WebKit draws Liberation Serif's bold about 5 % wider than
// Chromium) has its letters set closer, by a twentieth of the font's size at
// the most, to end short of the row's end as the others do; any caption
// wider than that, in its design's weight or in bold, is text larger than
// the design's, and the page flows.
EM_JS(bool, captionsFitTheirPlaces, (double firstRow), {
    const inside = (inner, outer) => inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5
        && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;
    const page = document.getElementById('tralmira');
    const title = page.querySelector('h1');
    const text = document.createRange();
    text.selectNodeContents(title);
    if (text.getClientRects().length !== 1 || !inside(text.getBoundingClientRect(), title.getBoundingClientRect()))
        return false;
    for (const legend of page.querySelectorAll('legend')) {
        const frame = legend.parentElement.getBoundingClientRect();
        const above = { left: frame.left, right: frame.right, top: frame.top, bottom: frame.top + firstRow };
        if (!inside(legend.getBoundingClientRect(), above))
            return false;
    }
    const endGap = 4;
    for (const caption of page.querySelectorAll('.button span')) {
        const row = caption.parentElement.getBoundingClientRect();
        if (inside(caption.getBoundingClientRect(), row))
            continue;
        const style = getComputedStyle(caption);
        const over = caption.getBoundingClientRect().right - (row.right - endGap);
        const closer = over / caption.textContent.length;
        if (Number(style.fontWeight) < 600 || closer > parseFloat(style.fontSize) / 20)
            return false;
        caption.style.setProperty('--closer', -closer + 'px');
        if (!inside(caption.getBoundingClientRect(), row))
            return false;
    }
    return true;
});

// Letters at the font's own spacing again, before the layout is chosen
// (the stylesheet reads --closer, below a reader's own spacing).
EM_JS(void, spaceCaptionsAsTheirFont, (), {
    for (const caption of document.querySelectorAll('#tralmira .button span'))
        caption.style.removeProperty('--closer');
});

// The exact window where the screen holds it (the stylesheet's query) and
// every caption fits its place as the browser renders it, whatever makes the
// text larger there: a minimum font size, a text zoom, wider spacing. Else
// the page flows. Tried in the exact layout each time, within one script
// run, so that nothing is painted in between.
void WebPage::chooseLayout()
{
    val classes = document["documentElement"]["classList"];
    classes.call<void>("remove", std::string("flow"));
    Text1["style"].set("height", std::string());
    spaceCaptionsAsTheirFont();
    // The stylesheet's query for the screens that hold the window decides;
    // its places are absolute only there.
    exact = val::global("getComputedStyle")(windowArea)["position"].as<std::string>() == "absolute";
    if (exact && !captionsFitTheirPlaces(Design::slotHeight / Design::twipsPerPixel)) {
        spaceCaptionsAsTheirFont();
        classes.call<void>("add", std::string("flow"));
        exact = false;
    }
    fitBoxToText();
}

// Where the page flows, the box is as high as its whole text, which the page
// scrolls through as one; in the exact window it keeps the design's height
// and its scroll bar.
void WebPage::fitBoxToText()
{
    val style = Text1["style"];
    if (exact) {
        style.set("height", std::string());
        return;
    }
    style.set("height", std::string("auto"));
    const double borders = Text1["offsetHeight"].as<double>() - Text1["clientHeight"].as<double>();
    style.set("height", std::to_string(Text1["scrollHeight"].as<double>() + borders) + "px");
}

// A programmatic check sends the browser no change event, so the group's
// procedure is run here, as the toolkit's selection runs it on the desktop;
// a button already checked runs nothing.
void WebPage::select(Design::Group group, RowIndex row)
{
    nameTheGroups();
    val input = buttons(group).at(static_cast<std::size_t>(row)).input;
    if (input["checked"].as<bool>())
        return;
    input.set("checked", true);
    runClickProcedure(procedureOf(group), row);
}

// A group's buttons are one group of the browser's from the first choice
// on, so that checking one unchecks the others; before it, unnamed, each is
// a lone control whose tab index alone makes it a stop or not.
void WebPage::nameTheGroups()
{
    if (groupsNamed)
        return;
    groupsNamed = true;
    for (auto [group, name] : {std::pair{&Option1, "Option1"}, std::pair{&Option2, "Option2"}})
        for (Button &button : *group)
            button.input.set("name", std::string(name));
}

void WebPage::runClickProcedure(ClickProcedure procedure, RowIndex row)
{
    if (heldDescription.run(linkedSelection, procedure, row)) {
        showDescription();
        updateTabStops();
        announce(withLineFeeds(exactText));
    }
}

// Screen readers take the new text with the change itself (the region is not
// atomic, so none of them reads it back from the page later); emptying it is
// a removal, which a polite region does not announce.
void WebPage::announce(const std::string &text)
{
    if (announcementTimeout != 0)
        emscripten_clear_timeout(announcementTimeout);
    announcement.set("textContent", text);
    announcementTimeout = emscripten_set_timeout(&WebPage::clearAnnouncement, announcementLifetimeMs, this);
}

void WebPage::clearAnnouncement(void *page)
{
    auto &self = *static_cast<WebPage *>(page);
    self.announcementTimeout = 0;
    self.announcement.set("textContent", std::string());
}

// Each group is entered at its checked button, or before any choice at its
// first button in the design's focus order; its other buttons are reached
// with the arrows only.
void WebPage::updateTabStops()
{
    for (const auto which : {Design::Group::Roads, Design::Group::Sections}) {
        ButtonGroup &group = buttons(which);
        RowIndex stop = Design::firstInFocusOrder(which);
        for (RowIndex row = 0; row < routeCount; ++row)
            if (group.at(static_cast<std::size_t>(row)).input["checked"].as<bool>())
                stop = row;
        tabStops.at(which == Design::Group::Roads ? 0 : 1) = stop;
        for (RowIndex row = 0; row < routeCount; ++row)
            group.at(static_cast<std::size_t>(row))
                .input.set("tabIndex", row != stop ? arrowsOnlyTabIndex : stopTabIndex);
    }
}

std::string WebPage::roadCaption(RowIndex row) const
{
    return Option1.at(static_cast<std::size_t>(row)).caption["textContent"].as<std::string>();
}

void WebPage::setRoadBold(RowIndex row, bool bold)
{
    Option1.at(static_cast<std::size_t>(row)).caption["style"].set("fontWeight",
                                                                    std::string(bold ? "bold" : "normal"));
}

void WebPage::setSectionBold(RowIndex row, bool bold)
{
    Option2.at(static_cast<std::size_t>(row)).caption["style"].set("fontWeight",
                                                                    std::string(bold ? "bold" : "normal"));
}

void WebPage::selectRoad(RowIndex row)
{
    select(Design::Group::Roads, row);
}

void WebPage::selectSection(RowIndex row)
{
    select(Design::Group::Sections, row);
}

std::string WebPage::descriptionText() const
{
    return exactText;
}

void WebPage::setDescriptionText(const std::string &text)
{
    exactText = text;
    if (!heldDescription.hold(text))
        showDescription();
}

// The box is read from its start after every write, as the window shows
// it: its caret and scroll at the top, so that a screen reader entering it
// reads the header first. The layout is chosen again with it, before the
// next paint, for the captions a choice has made bold.
void WebPage::showDescription()
{
    Text1.set("value", exactText);
    printout.set("textContent", withLineFeeds(exactText));
    Text1.call<void>("setSelectionRange", 0, 0);
    Text1.set("scrollTop", 0);
    chooseLayout();
}

std::string WebPage::fullRoute(RowIndex row) const
{
    return List1.at(static_cast<std::size_t>(row));
}
