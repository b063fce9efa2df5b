// The wizard's footer: Back, one dot per step (with the step number for screen readers), and
// Next, which the last step replaces with "Start listening".
import { useTranslator } from "../../i18n/translate";
import { Button } from "../../ui/button";
import { cn } from "../../ui/cn";
import { onboardingPrefix, onboardingSteps } from "./onboarding-steps";

export interface OnboardingFooterProps {
  index: number;
  nextDisabled: boolean;
  onBack: () => void;
  onNext: () => void;
  onFinish: () => void;
}

const dotState = (dot: number, index: number) => (dot === index ? "current" : dot < index ? "done" : "todo");

export function OnboardingFooter({ index, nextDisabled, onBack, onNext, onFinish }: OnboardingFooterProps) {
  const t = useTranslator(onboardingPrefix);
  const last = index === onboardingSteps.length - 1;
  return (
    <footer className="flex items-center justify-between gap-4 border-t border-border pt-4">
      <Button variant="ghost" disabled={index === 0} onClick={onBack}>
        {t("back")}
      </Button>
      <div data-zuno-part="progress" className="flex items-center gap-2">
        {onboardingSteps.map((step, dot) => (
          <span
            key={step}
            aria-hidden="true"
            data-zuno-part="progress-dot"
            data-state={dotState(dot, index)}
            className={cn("size-2 rounded-full bg-muted transition-colors", dot === index && "w-5 bg-primary", dot < index && "bg-primary/60")}
          />
        ))}
        <span className="sr-only">{t("progress", { current: index + 1, total: onboardingSteps.length })}</span>
      </div>
      {last ? (
        <Button onClick={onFinish}>{t("start")}</Button>
      ) : (
        <Button disabled={nextDisabled} onClick={onNext}>
          {t("next")}
        </Button>
      )}
    </footer>
  );
}
