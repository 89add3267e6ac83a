#pragma once
// The one owner of the global data module's instance (Global_Library): the
// module's lifecycle, the tools and the tests create and free it only here,
// never by hand.

// Creates the instance when there is none.
void CriaGlobalLibrary();
// Frees the instance CriaGlobalLibrary made (Global_Library is null first, so
// nothing reaches a module half torn down); nothing when there is none.
void LiberaGlobalLibrary();

// For a program's or a test's span: creates the instance when there is none
// and frees it on the way out when it was the one that created it.
class UsoGlobalLibrary {
public:
    UsoGlobalLibrary();
    ~UsoGlobalLibrary();
    UsoGlobalLibrary(const UsoGlobalLibrary &) = delete;
    UsoGlobalLibrary &operator=(const UsoGlobalLibrary &) = delete;

private:
    bool m_criada;
};
