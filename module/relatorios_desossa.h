/* The entry points of the deboning report library, as a host loads them.
 *
 * Call order: DBSyncXE, then SetEmpresa and the report entry points as often as
 * needed, then LibExit before unloading the library. Every entry point returns 0 on
 * success and another value on failure; UltimoErro then gives the message (UTF-8,
 * valid until the next call into the library). */
#ifndef RELATORIOS_DESOSSA_H
#define RELATORIOS_DESOSSA_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The first two values are ignored; `configuracao` is the zero-terminated settings
 * text ("SERVER NAME=", "USER NAME=", "PASSWORD=", "DEFAULT COMPANY=" lines) in the
 * host's 8-bit code page (Windows-1252). */
typedef int (*DBSyncXE_t)(int32_t, int32_t, const char *configuracao);
typedef int (*SetEmpresa_t)(double empresa);
/* The first value is ignored; the modal flag is read from the low byte of the second. */
typedef int (*Ex_F_Relatorio_t)(int32_t, int32_t modal);
typedef int (*LibExit_t)(void);
typedef const char *(*UltimoErro_t)(void);

int DBSyncXE(int32_t, int32_t, const char *configuracao);
int SetEmpresa(double empresa);
int Ex_F_RMapeamentoDesossaV6(int32_t, int32_t modal);
int Ex_F_RMapeamentoDesossaV7(int32_t, int32_t modal);
int Ex_F_RRastreabilidadeSinteseDesossaV7(int32_t, int32_t modal);
int Ex_F_RRastreio(int32_t, int32_t modal);
int LibExit(void);
const char *UltimoErro(void);

#ifdef __cplusplus
}
#endif

#endif
