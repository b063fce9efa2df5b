// The first-run wizard: a centred card that leads through the language, the music folders, a
// look and a summary. Next waits on the folders step until an enabled folder exists. Each step
// change moves focus to the step's heading. Opened again from the settings (rerun) it can be
// closed with its button or Escape; the first run cannot be left before the end.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useNavigate } from "@tanstack/react-router";
import { CircleCheck, FolderOpen, Languages, Palette, X } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useStore } from "zustand";

import { useTranslator } from "../../i18n/translate";
import { libraryScanStore } from "../../ipc/library-scan-store";
import { onboardingStore } from "../../ipc/onboarding-store";
import { queryKeys } from "../../ipc/query-keys";
import { ThemeSelector } from "../../theming/theme-selector";
import { cn } from "../../ui/cn";
import { IconButton } from "../../ui/icon-button";
import { LanguageSection } from "../general/language-section";
import { rootsOptions } from "../library/roots-query";
import { DoneSummary } from "./done-summary";
import { FolderList } from "./folder-list";
import { OnboardingFooter } from "./onboarding-footer";
import { onboardingPrefix, onboardingSteps, type OnboardingStep } from "./onboarding-steps";

const icons: Record<OnboardingStep, ReactNode> = {
  welcome: <Languages size={24} aria-hidden="true" />,
  folders: <FolderOpen size={24} aria-hidden="true" />,
  appearance: <Palette size={24} aria-hidden="true" />,
  done: <CircleCheck size={24} aria-hidden="true" />,
};

function StepContent({ step }: { step: OnboardingStep }) {
  switch (step) {
    case "welcome":
      return <LanguageSection />;
    case "folders":
      return <FolderList />;
    case "appearance":
      return <ThemeSelector />;
    case "done":
      return <DoneSummary />;
  }
}

/** The folders' counts follow the scan: each change of its progress reads them again. */
function useRootsFollowScan(): void {
  const client = useQueryClient();
  useEffect(
    () =>
      libraryScanStore.subscribe((state, previous) => {
        if (state.scanProgress !== previous.scanProgress) void client.invalidateQueries({ queryKey: queryKeys.folders.roots() });
      }),
    [client],
  );
}

/** In rerun mode, Escape anywhere closes the wizard (unless something inside took it). */
function useEscapeCloses(enabled: boolean): void {
  useEffect(() => {
    if (!enabled) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || event.defaultPrevented) return;
      event.preventDefault();
      onboardingStore.getState().close();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [enabled]);
}

export function OnboardingWizard() {
  const t = useTranslator(onboardingPrefix);
  const navigate = useNavigate();
  const rerun = useStore(onboardingStore, (state) => state.rerun);
  const [index, setIndex] = useState(0);
  const step = onboardingSteps[index] ?? "welcome";
  const roots = useQuery(rootsOptions());
  const hasEnabledRoot = (roots.data ?? []).some((root) => root.enabled);
  const waitingForFolder = step === "folders" && !hasEnabledRoot;
  const heading = useRef<HTMLHeadingElement>(null);

  useRootsFollowScan();
  useEscapeCloses(rerun);
  useEffect(() => heading.current?.focus(), [index]);

  const finish = () => {
    onboardingStore.getState().close();
    void navigate({ to: "/home" as never });
  };

  return (
    <div className="flex min-h-screen items-center justify-center p-6">
      <section
        data-zuno="onboarding"
        data-step={step}
        aria-labelledby="onboarding-title"
        className={cn(
          "relative flex w-full flex-col gap-6 rounded-xl border border-border bg-card p-8 text-card-foreground shadow-lg",
          step === "appearance" ? "max-w-4xl" : "max-w-xl",
        )}
      >
        {rerun && (
          <IconButton label={t("close")} size="sm" className="absolute top-3 right-3" onClick={() => onboardingStore.getState().close()}>
            <X size={16} aria-hidden="true" />
          </IconButton>
        )}
        <header className="flex flex-col items-start gap-3">
          <div className="flex size-12 items-center justify-center rounded-full bg-primary/10 text-primary">{icons[step]}</div>
          <h1 ref={heading} id="onboarding-title" tabIndex={-1} className="font-display text-2xl font-semibold focus:outline-none">
            {t(`steps.${step}.title`)}
          </h1>
          <p className="text-sm text-muted-foreground">{t(`steps.${step}.description`)}</p>
        </header>
        <div data-zuno-part="step">
          <StepContent step={step} />
        </div>
        <div className="flex flex-col gap-2">
          <OnboardingFooter
            index={index}
            nextDisabled={waitingForFolder}
            onBack={() => setIndex((current) => Math.max(0, current - 1))}
            onNext={() => setIndex((current) => Math.min(onboardingSteps.length - 1, current + 1))}
            onFinish={finish}
          />
          {waitingForFolder && !roots.isLoading && <p className="text-center text-sm text-muted-foreground">{t("folder_required")}</p>}
        </div>
      </section>
    </div>
  );
}
