/* Reads back what Windows shows of an executable: its version record, as
 * Explorer's properties show it, and its icon, as 32 x 32 pixels. Run under
 * Wine by the tests; writes to a file, as Wine passes no console output of a
 * GUI session on.
 *
 *   versionreader.exe PROGRAM.exe OUTPUT.txt
 *
 * OUTPUT.txt: "file-version 1.0.0.0", "product-version 1.0.0.0", then
 * "FileVersion 1.00", "ProductVersion 1.00", "FileDescription ..." (UTF-8),
 * then "icon" and 32 lines of 32 pixels, each RRGGBB or "------" where the
 * icon is transparent. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static void writeFixedVersion(FILE *out, const char *name, DWORD high, DWORD low)
{
    fprintf(out, "%s %lu.%lu.%lu.%lu\n", name, (unsigned long)HIWORD(high),
            (unsigned long)LOWORD(high), (unsigned long)HIWORD(low), (unsigned long)LOWORD(low));
}

static void writeString(FILE *out, void *record, const wchar_t *name)
{
    wchar_t path[128];
    wchar_t *value = NULL;
    UINT length = 0;
    char utf8[512];
    swprintf(path, 128, L"\\StringFileInfo\\040204B0\\%ls", name);
    if (!VerQueryValueW(record, path, (void **)&value, &length) || !value)
        return;
    WideCharToMultiByte(CP_UTF8, 0, value, -1, utf8, sizeof utf8, NULL, NULL);
    fprintf(out, "%ls %s\n", name, utf8);
}

static void writeIcon(FILE *out, const wchar_t *program)
{
    HMODULE module = LoadLibraryExW(program, NULL, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = module ? (HICON)LoadImageW(module, L"IDI_ICON1", IMAGE_ICON, 32, 32, 0) : NULL;
    ICONINFO info;
    if (!icon || !GetIconInfo(icon, &info))
        return;
    BITMAPINFO header = {0};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = 32;
    header.bmiHeader.biHeight = -32; /* top row first */
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    DWORD colour[32 * 32], mask[32 * 32];
    HDC screen = GetDC(NULL);
    GetDIBits(screen, info.hbmColor, 0, 32, colour, &header, DIB_RGB_COLORS);
    GetDIBits(screen, info.hbmMask, 0, 32, mask, &header, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    fprintf(out, "icon\n");
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const DWORD pixel = colour[y * 32 + x];
            if (mask[y * 32 + x] & 0xFFFFFF)
                fprintf(out, "------");
            else
                fprintf(out, "%06lX", (unsigned long)(pixel & 0xFFFFFF));
            fprintf(out, x < 31 ? " " : "\n");
        }
    }
}

int main(void)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 3)
        return 2;
    FILE *out = _wfopen(arguments[2], L"wb");
    if (!out)
        return 3;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(arguments[1], &ignored);
    void *record = size ? malloc(size) : NULL;
    if (record && GetFileVersionInfoW(arguments[1], 0, size, record)) {
        VS_FIXEDFILEINFO *fixed = NULL;
        UINT length = 0;
        if (VerQueryValueW(record, L"\\", (void **)&fixed, &length) && fixed) {
            writeFixedVersion(out, "file-version", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
            writeFixedVersion(out, "product-version", fixed->dwProductVersionMS,
                              fixed->dwProductVersionLS);
        }
        writeString(out, record, L"FileVersion");
        writeString(out, record, L"ProductVersion");
        writeString(out, record, L"FileDescription");
    }
    free(record);
    writeIcon(out, arguments[1]);
    fclose(out);
    return 0;
}
