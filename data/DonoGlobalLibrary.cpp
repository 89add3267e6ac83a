#include "data/DonoGlobalLibrary.h"

#include "data/Global_Library.h"

// The instance is never left to static destructors: a host that ends or unloads
// the module without LibExit must not see its connections closed after Qt's
// own objects are gone.
void CriaGlobalLibrary()
{
    if (!Global_Library)
        Global_Library = new TGlobal_Library;
}

void LiberaGlobalLibrary()
{
    TGlobal_Library *instancia = Global_Library;
    Global_Library = nullptr;
    delete instancia;
}

UsoGlobalLibrary::UsoGlobalLibrary() : m_criada(!Global_Library)
{
    CriaGlobalLibrary();
}

UsoGlobalLibrary::~UsoGlobalLibrary()
{
    if (m_criada)
        LiberaGlobalLibrary();
}
