/* Asks Tralmira's window for its UI Automation root, as a screen reader does
 * of the window it meets: Qt starts serving UI Automation at that first
 * question. Prints what the window answered; exits 1 when no window of that
 * title was found, 2 when it did not answer in time.
 *   uiaroot.exe */
#include <windows.h>

#include <stdio.h>

int main(void)
{
    const LPARAM uiaRootObjectId = -25;
    HWND window = NULL;
    DWORD_PTR answer = 0;
    for (int tries = 0; tries < 100 && !window; ++tries) {
        window = FindWindowW(NULL, L"www.verdolina.example Вердолина");
        if (!window)
            Sleep(100);
    }
    if (!window)
        return 1;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, uiaRootObjectId, SMTO_ABORTIFHUNG, 20000,
                             &answer))
        return 2;
    printf("answer %llu\n", (unsigned long long)answer);
    return 0;
}
