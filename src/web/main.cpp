#include "webpage.h"

#include <emscripten.h>
#include <emscripten/bind.h>

#include <memory>

namespace {

std::unique_ptr<WebPage> page;

Design::Group groupOf(int group)
{
    return group == 1 ? Design::Group::Roads : Design::Group::Sections;
}

void buttonChecked(int group, int row)
{
    page->buttonChecked(groupOf(group), static_cast<RowIndex>(row));
}

bool arrowKey(int group, int row, const std::string &key)
{
    return page->arrowKey(groupOf(group), static_cast<RowIndex>(row), key);
}

void chooseLayout()
{
    page->chooseLayout();
}

bool tabKey(int from, bool backwards)
{
    return page->tabKey(from == 0 ? std::nullopt : std::optional(groupOf(from)), backwards);
}

std::string boxText()
{
    return page->boxText();
}

} // namespace

EMSCRIPTEN_BINDINGS(tralmira)
{
    emscripten::function("buttonChecked", &buttonChecked);
    emscripten::function("arrowKey", &arrowKey);
    emscripten::function("chooseLayout", &chooseLayout);
    emscripten::function("tabKey", &tabKey);
    emscripten::function("boxText", &boxText);
}

// The browser's events reach the page through one listener each on the
// page: a radio button the user checked (a click, a tap, Space), Tab and the
// arrow keys, and a change of the viewport's or the text's size.
EM_JS(void, listenToThePage, (), {
    const page = document.getElementById('tralmira');
    const buttonOf = (event) => event.target.dataset && event.target.dataset.group
        ? [Number(event.target.dataset.group), Number(event.target.dataset.row)] : null;
    page.addEventListener('change', (event) => {
        const button = buttonOf(event);
        if (button && event.target.checked)
            Module.buttonChecked(button[0], button[1]);
    });
    // A key by what it is: WebKitGTK names Shift+Tab "Unidentified", and
    // gives its code and key code all the same.
    const named = new Set(['Tab', ' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End']);
    const byKeyCode = { 9: 'Tab', 32: ' ', 35: 'End', 36: 'Home', 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight',
        40: 'ArrowDown' };
    const keyOf = (event) => named.has(event.key) ? event.key
        : event.code === 'Space' ? ' ' : named.has(event.code) ? event.code
        : byKeyCode[event.keyCode] ?? event.key;
    page.addEventListener('keydown', (event) => {
        // The focus ring follows the keyboard wherever the page itself
        // moves the focus, which WebKit shows only where the focus was
        // already ringed (the stylesheet reads this mark).
        page.dataset.focusBy = 'keyboard';
        if (event.altKey || event.ctrlKey || event.metaKey)
            return;
        const button = buttonOf(event);
        const key = keyOf(event);
        if (key === 'Tab') {
            const from = button ? button[0] : event.target.tagName === 'TEXTAREA' ? 0 : -1;
            if (from >= 0 && Module.tabKey(from, event.shiftKey))
                event.preventDefault();
        } else if (button && Module.arrowKey(button[0], button[1], key)) {
            event.preventDefault();
        }
    });
    page.addEventListener('pointerdown', () => { page.dataset.focusBy = 'pointer'; });
    // The keyboard's way into the box shows the box from its start, as far
    // as the view holds it: a browser's own scroll shows only the caret's
    // line. A click into the box shows what was clicked, and stays.
    const box = document.getElementById('Text1(0)');
    let pointed = false;
    box.addEventListener('pointerdown', () => { pointed = true; });
    box.addEventListener('focus', () => {
        const byKeyboard = !pointed;
        pointed = false;
        if (byKeyboard)
            requestAnimationFrame(() => {
                const place = box.getBoundingClientRect();
                if (place.top < 0 || place.top + Math.min(place.height, innerHeight) > innerHeight)
                    box.scrollIntoView({ block: place.height <= innerHeight ? 'nearest' : 'start' });
            });
    });
    // The layout is chosen again when the viewport changes (a zoom, a turned
    // phone), when the fonts have loaded, and when a caption's rendered size
    // changes without either (a text zoom, a style of the reader's own), on
    // the next frame, after the observer's round.
    const chooseLayout = () => Module.chooseLayout();
    window.addEventListener('resize', chooseLayout);
    document.fonts.addEventListener('loadingdone', chooseLayout);
    const observer = new ResizeObserver(() => requestAnimationFrame(chooseLayout));
    for (const caption of page.querySelectorAll('h1, legend, .button span'))
        observer.observe(caption);
});

int main()
{
    page = std::make_unique<WebPage>();
    page->Form_Load();
    listenToThePage();
    // The page lives on after main returns, as long as the browser shows it.
    emscripten_exit_with_live_runtime();
}
