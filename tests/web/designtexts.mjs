// The window's texts and focus order as tests/data/design-texts.txt types
// them by hand (its header gives the format), never as the program's own
// tables hold them: what the web tests expect of the page comes from here,
// so that one changed letter of the program's fails them.

import { readFileSync } from 'node:fs';

const fixture = new URL('../data/design-texts.txt', import.meta.url);

function read() {
    const texts = { routes: [], taskLines: [], focusOrder: null };
    const lines = readFileSync(fixture, 'utf8').split('\n');
    lines.forEach((line, at) => {
        if (line === '' || line.startsWith('#'))
            return;
        const [key] = line.split(' ', 1);
        const quoted = [...line.matchAll(/"([^"]*)"/g)].map((found) => found[1]);
        const where = `${fixture.pathname}:${at + 1}`;
        if (key === 'focus') {
            texts.focusOrder = line.split(' ').slice(1).map((stop) => {
                const [group, row] = stop.split('-');
                return { group, row: row === undefined ? null : Number(row) };
            });
        } else if (key === 'road') {
            const [row, roadSlot, sectionSlot] = line.split(' ').slice(1, 4).map(Number);
            if (quoted.length !== 3 || [row, roadSlot, sectionSlot].some(Number.isNaN))
                throw new Error(`${where}: a road's line needs its row, two slots and three texts`);
            const [roadNumber, section, fullRoute] = quoted;
            texts.routes[row] = { roadNumber, section, fullRoute, roadSlot, sectionSlot };
        } else if (quoted.length !== 1) {
            throw new Error(`${where}: "${key}" needs one text in double quotes`);
        } else if (key === 'task') {
            texts.taskLines.push(quoted[0]);
        } else {
            texts[key] = quoted[0];
        }
    });
    for (const key of ['title', 'label', 'road-frame', 'section-frame', 'box-name', 'header-before',
        'header-after']) {
        if (texts[key] === undefined)
            throw new Error(`${fixture.pathname} has no "${key}"`);
    }
    if (texts.routes.length !== 9 || texts.routes.includes(undefined))
        throw new Error(`${fixture.pathname}: rows 0 to 8 each need a road's line`);
    if (texts.taskLines.length === 0 || !texts.focusOrder)
        throw new Error(`${fixture.pathname} has no task statement or no focus order`);
    return texts;
}

const texts = read();

// The names the tests use.
export const design = {
    title: texts.title,
    label: texts.label,
    roadFrame: texts['road-frame'],
    sectionFrame: texts['section-frame'],
    descriptionBoxName: texts['box-name'],
    headerBefore: texts['header-before'],
    headerAfter: texts['header-after'],
    // Each line followed by CR LF, as the box first shows it.
    taskStatement: texts.taskLines.map((line) => `${line}\r\n`).join(''),
    routes: texts.routes,
    // The box, then the buttons: { group: 'box' | 'road' | 'section', row }.
    focusOrder: texts.focusOrder,
};

// The box's text after a choice of `row`: the header, CR LF, the route.
export const description = (row) =>
    `${design.headerBefore}${design.routes[row].roadNumber}${design.headerAfter}\r\n${design.routes[row].fullRoute}`;

// The id of the button a group is entered at before any choice: its first
// in the focus order.
export const firstStop = (group) => {
    const stop = design.focusOrder.find((each) => each.group === group);
    return `Option${group === 'road' ? 1 : 2}(${stop.row})`;
};
